// The HUD as the data tool writes it: vanto-data runs the builders of a scene's "build" list from the
// authoring library and writes the level; the level read back holds the same objects as the builder
// makes in process, every object and every field alike (references compared by what they lead to), and
// once awake it passes the screen data check: the panel registry holds every window the screens reach,
// whatever order the load wakes them in. The map builder draws the map the description's scene flow
// starts with: the level holds it once, with its drawing, its extent and its camera rig.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Game/UI/Authoring/ScreenDataCheck.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Map/BoundsCentering.h"
#include "Game/UI/Map/GlobalShaderTimer.h"
#include "Game/UI/Map/RowLayout.h"
#include "Game/UI/Map/SmoothFollower.h"
#include "Game/UI/Map/ViewportYaw.h"
#include "Game/UI/Nation/AnchoredCameraViewport.h"
#include "Game/UI/Nation/NationPercentLabel.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Testing/ProgramRun.h"
#include "Testing/TemporaryFolder.h"

namespace hudbundleroundtriptests
{
// The smallest description that builds the HUD. Further tests derive theirs by replacing exact
// pieces of this text, the quoted builder name and the end of the scene list, so a change of
// spelling or spacing here has to be followed there.
constexpr const char* kDescription = R"({
  "assemblies": [{"name": "VantoEngine.UI.dll"}, {"name": "Game.dll", "library": "Game.so"}],
  "authoring": "GameAuthoring.so",
  "scenes": [{"name": "Sample", "build": ["Hud"]}]
})";

// A described map of four columns and two rows (cells of two units), started by the scene flow, and the
// material it is drawn with.
constexpr const char* kMapDescription = R"({
  "assemblies": [{"name": "VantoEngine.UI.dll"}, {"name": "Game.dll", "library": "Game.so"}],
  "authoring": "GameAuthoring.so",
  "tags": ["Province", "MapTarget"],
  "materials": [{"name": "Province", "shader": "Province", "color": [1, 1, 1, 1]}],
  "scenes": [{"name": "Sample", "build": ["Map"]}],
  "gameObjects": [
    {"name": "Prefabs", "active": false, "children": [{"name": "Map", "children": [
      {"name": "View a", "components": [{"script": "Game.ProvinceView", "fields":
        {"key": "a", "gridColumn": 0, "gridRow": 0, "boundsCentre": {"x": -3, "y": 0, "z": 1}}}]},
      {"name": "View b", "components": [{"script": "Game.ProvinceView", "fields":
        {"key": "b", "gridColumn": 1, "gridRow": 0, "boundsCentre": {"x": -1, "y": 0, "z": 1}}}]},
      {"name": "View c", "components": [{"script": "Game.ProvinceView", "fields":
        {"key": "c", "gridColumn": 2, "gridRow": 0, "boundsCentre": {"x": 1, "y": 0, "z": 1}}}]},
      {"name": "View d", "components": [{"script": "Game.ProvinceView", "fields":
        {"key": "d", "gridColumn": 3, "gridRow": 1, "boundsCentre": {"x": 3, "y": 0, "z": -1}}}]}]}]},
    {"name": "Scene Flow", "components": [{"script": "Game.SceneFlow", "fields": {"startPrefab": {"gameObject": "Map"}}}]}
  ]
})";

// The files the level refers to, by the names it stores for them.
constexpr const char* kReferredFiles[] = {"globalgamemanagers.assets", "sharedassets0.assets"};

// Every object reached from a root, in the order its references are met, each with its stored fields
// (references written as null) and the references as the positions of what they lead to.
class Walk : public GenerateIDFunctor
{
public:
    // One visited object. Two walks are compared entry by entry, so nothing in it may depend on
    // instance IDs, which differ between the built and the loaded objects.
    struct Entry
    {
        // The class name and the quoted object name, in the form GameObject "HudCanvas"; it also
        // labels the failure messages.
        std::string what;
        std::vector<uint8_t> fields;
        // One item for each reference that is not null, in the order met: "#3" for the fourth
        // object of the walk, or "null" where the ID leads to no object.
        std::vector<std::string> references;
    };

    // Several roots may be walked one after the other: entries and positions carry on from root to
    // root. Two walks therefore agree only if they are given their roots in the same order.
    void From(int32_t root) { Visit(root); }

    // The remapper calls this for each reference of the object being visited. The ID goes back
    // unchanged, so the remap reads the references without altering the object. An ID of 0 is a
    // null reference and leaves no item in the list.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        // Visit puts m_Current back before it returns, so the position lands in the list of the
        // object that holds the reference, not in that of the object it leads to.
        if (instanceID != 0 && m_Current != nullptr)
            m_Current->push_back(Visit(instanceID));
        return instanceID;
    }

    std::vector<Entry> entries;

private:
    std::string Visit(int32_t instanceID)
    {
        // An object met again is answered by its first position. This is also what ends cycles:
        // with A and B pointing at each other, A is "#0" with the reference "#1", and B is "#1"
        // with the reference "#0".
        if (const auto found = m_Positions.find(instanceID); found != m_Positions.end())
            return found->second;
        Object* object = ResolvePPtr(instanceID);
        if (object == nullptr)
            return "null";
        const std::string position = "#" + std::to_string(entries.size());
        // Recorded before the references are followed; otherwise a child pointing back at its
        // parent would start the parent's visit over without end.
        m_Positions.emplace(instanceID, position);
        // The entry is reached by index afterwards, because nested visits append to the vector and
        // may move its storage.
        const size_t index = entries.size();
        entries.push_back({std::string(object->GetType()->className) + " \"" + object->GetName() + "\"", {}, {}});
        // Outside any file being written, every reference is stored as null: the bytes are the fields alone.
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        const int32_t previous = GetPersistentManager().SetActiveWritingNameSpace(-1);
        WriteObjectToVector(*object, bytes, TransferFlags::FileIdentifiers);
        // The namespace is global to the persistent manager, so the earlier value is put back
        // before anything else is written.
        GetPersistentManager().SetActiveWritingNameSpace(previous);
        entries[index].fields.assign(bytes.begin(), bytes.end());
        std::vector<std::string> references;
        // Each visit collects into a list of its own. The outer list is set aside here and
        // restored after the remap, while the local list it replaces is still alive.
        std::vector<std::string>* outer = std::exchange(m_Current, &references);
        ReferenceRemapper remapper(0, false);
        remapper.SetGenerateIDFunctor(this);
        object->TransferRemap(remapper);
        m_Current = outer;
        entries[index].references = std::move(references);
        return position;
    }

    // From instance ID to position in the walk; shared by all roots of one walk.
    std::map<int32_t, std::string> m_Positions;
    // The list of the object whose references are being read. It is null between visits, so a
    // root's own position is recorded nowhere.
    std::vector<std::string>* m_Current = nullptr;
};

// Gives the empty string for an ID the registry does not hold.
std::string NameOf(int32_t gameObject)
{
    const Object* object = FindObjectInRegistry(gameObject);
    return object != nullptr ? object->GetName() : std::string();
}

// Runs the data tool in a temporary folder and reads its level back into this process. Loaded
// objects live in global registries that outlast a test, so the fixture keeps the IDs of what it
// loaded and TearDown takes everything out again, whether or not the test woke the level.
class HudBundleRoundTripTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The built-in resources the tool writes, as the process's own (their font textures on a device
        // that only keeps them), so that the labels built here and read back share the default font.
        TextRendering::InitializeFontEngine();
        // The device is swapped before the built-in resources open, since their font textures go
        // to whatever device is in place then.
        m_Swap.Install(m_Device);
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().usesCPUFontTextureUpdates = false;
        std::string error;
        // A fatal failure here skips the test body, but TearDown still runs; it has to cope with
        // an empty m_Loaded, a null scene and a null registry.
        ASSERT_TRUE(m_Builtins.emplace().Open(error)) << error;
        ASSERT_TRUE(m_Folder.Create("hudroundtrip"));
        m_Data = m_Folder.GetPath() + "/bundle/Data";
        m_Level = m_Data + "/level0";
    }

    void TearDown() override
    {
        // Only the object comparison test fills this; for the others there is nothing built to
        // destroy.
        m_Built.Destroy();
        // The canvases the woken registry made, then the level's roots, then what the other files gave.
        if (VantoEngine::IsAlive(m_Registry))
            for (VantoEngine::GameObject* made :
                 {m_Registry->GetSecondCanvas(), m_Registry->GetThirdCanvas(),
                  m_Registry->GetMainCanvas() != nullptr ? m_Registry->GetMainCanvas()->get_gameObject() : nullptr})
                if (VantoEngine::IsAlive(made))
                    VantoEngine::Object::DestroyImmediate(made);
        // Each ID is looked up anew, as destroying one object can take others of the list with it.
        // Only game objects without a parent are destroyed here; their children go with them.
        for (const int32_t instanceID : m_Loaded)
        {
            Object* object = FindObjectInRegistry(instanceID);
            if (object == nullptr || object->GetType() != &TypeOf::GameObject)
                continue;
            const Transform* transform = static_cast<GameObject*>(object)->QueryTransform();
            if (transform == nullptr || transform->GetParent() == nullptr)
                DestroyObjectWithChecks(object);
        }
        // A second pass frees what the roots did not take along, such as level objects that belong
        // to no game object.
        for (const int32_t instanceID : m_Loaded)
            if (Object* object = FindObjectInRegistry(instanceID))
                DestroyAndFreeObject(object);
        // The referred files' assets, and what the level's materials took from the built-in resources (the map's
        // shaders).
        for (const char* name : {kReferredFiles[0], kReferredFiles[1], BuiltinResourceManager::kResourceFilePath})
        {
            // The IDs are collected first and looked up one by one, so that freeing an asset does
            // not disturb the loop over them.
            InstanceIDSet assets;
            GetPersistentManager().GetInstanceIDsLoadedFromFile(name, assets);
            for (const int32_t instanceID : assets)
                if (Object* object = FindObjectInRegistry(instanceID))
                    DestroyAndFreeObject(object);
        }
        for (const std::string& file : {m_Level, std::string(kReferredFiles[0]), std::string(kReferredFiles[1])})
        {
            // The streams are closed only after the objects read from them are gone, and before
            // the temporary folder that holds the files is removed with the fixture.
            GetPersistentManager().UnloadStream(file, true);
            static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(file));
        }
        for (const char* name : kReferredFiles)
            GetPersistentManager().SetPathRemap(name, "");
        // Set only by the test that wakes the level.
        if (m_Scene != nullptr)
            GetRuntimeSceneManager().UnloadScene(m_Scene);
        // The reverse of SetUp: the built-in resources go while the device they were opened on is
        // still in place.
        m_Builtins.reset();
        m_Swap.Restore();
        ScreenTest::TearDown();
    }

    // The tool writes the bundle; its level is read with what it refers to, registered but not awake.
    void WriteAndRead(const char* text = kDescription)
    {
        // A failed assertion here returns from this helper alone, so the tests call it inside
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        const std::string description = m_Folder.GetPath() + "/hud.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the tool starts.
        std::ofstream(description) << text;
        const ProgramRun written = RunProgram({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR,
                                               description, m_Folder.GetPath() + "/bundle"},
                                              m_Folder.GetPath());
        // The tool's error output is attached, as it is the only clue to why the description was
        // refused.
        ASSERT_EQ(0, written.exitCode) << written.err;
        // As the player does: the scripts and the scene's assets first, then the level.
        for (const char* name : kReferredFiles)
        {
            // The level stores bare file names. Each is mapped to its place in the bundle before
            // loading, or the references could not be followed to the temporary folder.
            GetPersistentManager().SetPathRemap(name, m_Data + "/" + name);
            ASSERT_EQ(0, GetPersistentManager().LoadFileCompletely(name)) << name;
        }
        dynamic_array<int64_t> local(kMemTempAlloc);
        static_cast<void>(GetPersistentManager().InsertPathName(m_Level, true));
        GetPersistentManager().GetLoadableLocalIDsOfFile(m_Level, local, nullptr);
        ASSERT_FALSE(local.empty()) << m_Level << ": " << GetPersistentManager().ErrorMessageOfFile(m_Level);
        // Sized before the load, which writes one instance ID for each local ID, at the same
        // index.
        m_Loaded.resize(local.size());
        LoadProgress progress;
        ASSERT_EQ(0, GetPersistentManager().LoadFileCompletelyThreaded(m_Level, local.data(), m_Loaded.data(),
                                                                       static_cast<int>(local.size()), true, progress));
        // The queue is kept in the fixture because waking is a separate step: registering the IDs
        // makes the objects findable, and only the test that needs a running level calls
        // AwakeFromLoad on it.
        m_Queue = std::make_unique<AwakeFromLoadQueue>(kMemTempAlloc);
        GetPersistentManager().ExtractAwakeFromLoadQueue(m_Loaded.data(), m_Loaded.size(), *m_Queue);
        m_Queue->RegisterInstanceIDs();
    }

    // The level's root game objects by name.
    std::map<std::string, int32_t> LoadedRoots() const
    {
        // A name is entered once, so two roots of the same name count as one and show up as a
        // wrong size in the tests that check it.
        std::map<std::string, int32_t> roots;
        for (const int32_t instanceID : m_Loaded)
        {
            Object* object = FindObjectInRegistry(instanceID);
            if (object == nullptr || object->GetType() != &TypeOf::GameObject)
                continue;
            // A root is a game object whose transform has no parent; the remaining objects of the
            // level are passed over.
            const Transform* transform = static_cast<GameObject*>(object)->QueryTransform();
            if (transform != nullptr && transform->GetParent() == nullptr)
                roots.emplace(object->GetName(), instanceID);
        }
        return roots;
    }

    TextRendering::FontTextureDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    std::optional<ScopedBuiltinResourcesFile> m_Builtins;
    TemporaryFolder m_Folder;
    // The folder the tool fills inside the bundle it writes.
    std::string m_Data;
    // The level of the description's first scene; WriteAndRead reads no other.
    std::string m_Level;
    // Instance IDs of all the level's objects, components and other objects included, not just the
    // game objects.
    std::vector<int32_t> m_Loaded;
    // Filled by WriteAndRead with the level's objects, which stay asleep until a test runs it.
    std::unique_ptr<AwakeFromLoadQueue> m_Queue;
    VantoScene* m_Scene = nullptr;
    Game::Authoring::HudObjects m_Built;
    // Found by the test that wakes the level, so that TearDown can reach the canvases it made;
    // null in the others.
    Game::PanelManager* m_Registry = nullptr;
};

// Builds the HUD in process, loads the one the tool wrote, walks both from the same roots in the
// same order and compares the walks entry by entry. Positions stand in for instance IDs, so a
// reference counts as equal when it leads to the object met at the same point of both walks.
TEST_F(HudBundleRoundTripTest, TheWrittenLevelHoldsWhatTheBuilderMakesObjectForObjectAndFieldForField)
{
    ASSERT_NO_FATAL_FAILURE(WriteAndRead());
    m_Built = Game::Authoring::HudBuilder::Build();
    // As the tool stores them: the roots wake with the scene, the prefabs stay asleep.
    for (VantoEngine::GameObject* root : m_Built.roots)
        static_cast<GameObject*>(FindObjectInRegistry(root->GetInstanceID()))->SetSelfActiveFlag(true);

    const std::map<std::string, int32_t> loadedRoots = LoadedRoots();
    std::vector<VantoEngine::GameObject*> builtRoots = m_Built.roots;
    builtRoots.insert(builtRoots.end(), m_Built.prefabs.begin(), m_Built.prefabs.end());
    // The equal count catches a root that only the level has; the loop below catches one that only
    // the builder makes.
    ASSERT_EQ(builtRoots.size(), loadedRoots.size());
    Walk built;
    Walk loaded;
    for (VantoEngine::GameObject* root : builtRoots)
    {
        const std::string name = NameOf(root->GetInstanceID());
        const auto found = loadedRoots.find(name);
        ASSERT_NE(loadedRoots.end(), found) << "the level has no root " << name;
        // Both walks take this root at the same turn, whatever order the level stores its roots
        // in, so that the positions stay comparable.
        built.From(root->GetInstanceID());
        loaded.From(found->second);
    }
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(built.entries.size(), loaded.entries.size());
    // The labels' default font stays a reference into the built-in resources, which the player has (and the
    // walks below meet it as the same object on both sides).
    const SerializedFile* level = GetPersistentManager().GetSerializedFile(m_Level);
    ASSERT_NE(nullptr, level);
    std::vector<std::string> externals;
    for (const auto& external : level->GetExternalReferences())
        externals.emplace_back(external.pathName.c_str());
    EXPECT_NE(externals.end(), std::find(externals.begin(), externals.end(), "Library/vanto default resources"));
    int differences = 0;
    // Stops after five differing entries: one object too many or too few shifts the positions
    // behind it, and everything after would be reported.
    for (size_t i = 0; i < built.entries.size() && differences < 5; ++i)
    {
        const Walk::Entry& made = built.entries[i];
        const Walk::Entry& read = loaded.entries[i];
        SCOPED_TRACE(made.what);
        const bool same = made.what == read.what && made.fields == read.fields && made.references == read.references;
        EXPECT_EQ(made.what, read.what);
        // Compared as a plain truth value, so that a failure does not print the bytes of both
        // objects.
        EXPECT_TRUE(made.fields == read.fields) << "the stored fields differ";
        EXPECT_EQ(made.references, read.references);
        differences += same ? 0 : 1;
    }
}

// The only test here that runs the level: it wakes the objects as a scene load does, lets a frame
// pass and hands the screens' roots to the data check.
TEST_F(HudBundleRoundTripTest, TheReadLevelAwakePassesTheScreenDataCheck)
{
    ASSERT_NO_FATAL_FAILURE(WriteAndRead());
    m_Scene = GetRuntimeSceneManager().CreateScene(m_Level.c_str());
    // The scene is made current for the time of the waking, so that the roots are taken into it;
    // it is popped again straight after.
    GetRuntimeSceneManager().PushIntegratingScene(*m_Scene);
    m_Queue->AwakeFromLoad(kDidLoadFromDisk, true);
    GetRuntimeSceneManager().PopIntegratingScene();
    // Asked for only after the waking, since the registry is itself one of the level's objects.
    m_Registry = Game::PanelManager::GetInstance();
    ASSERT_NE(nullptr, m_Registry);
    Frame(0.02);
    ASSERT_NE(nullptr, m_Registry->GetMainCanvas());
    // The main canvas is made by the registry and not stored in the level, so it joins the list by
    // hand, beside the four roots that are found by name.
    std::vector<VantoEngine::GameObject*> awake = {m_Registry->GetMainCanvas()->get_gameObject()};
    for (const char* root : {"UI", "HudCanvas", "EventSystem", "PopupIcons"})
    {
        VantoEngine::GameObject* found = VantoEngine::GameObject::Find(scriptrt::StringNew(root));
        ASSERT_NE(nullptr, found) << root;
        awake.push_back(found);
    }
    // Compared with an empty list instead of testing for emptiness, so that a failure prints each
    // problem the check found.
    EXPECT_EQ(std::vector<std::string>{}, Game::Authoring::ScreenDataCheck::Check(awake));
    EXPECT_NE(nullptr, m_Registry->GetPopupWindow());
    EXPECT_NE(nullptr, m_Registry->GetWindowQueue());
}

// The names of a transform's children, in order.
std::vector<std::string> ChildNames(const Transform& parent)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < parent.GetChildrenCount(); ++i)
        names.emplace_back(parent.GetChild(i).GetGameObject().GetName());
    return names;
}

// Follows the described map through the tool: which objects the builder adds, under which root
// each goes, and whether each view has its drawing, its collider and its border.
TEST_F(HudBundleRoundTripTest, TheWrittenMapIsTheDescribedOneDrawnWithItsExtentAndCameraRigUnderTheSceneFlow)
{
    ASSERT_NO_FATAL_FAILURE(WriteAndRead(kMapDescription));
    const std::map<std::string, int32_t> roots = LoadedRoots();
    // The map's copy lives under the scene flow for the whole run: what it needs goes where it outlives
    // the first scene, the rig, the extent and the scenery under the flow, the marker's, its indicators' and the
    // tile's prefabs beside the map.
    EXPECT_EQ(2u, roots.size()) << "only the described roots";
    ASSERT_EQ(1u, roots.count("Scene Flow"));
    ASSERT_EQ(1u, roots.count("Prefabs"));
    // The count checks above guard this lookup: at() throws for a missing name.
    const Transform& flow = *static_cast<GameObject*>(FindObjectInRegistry(roots.at("Scene Flow")))->QueryTransform();
    // The order matters as well as the names: the rig is taken as child 1 below.
    EXPECT_EQ((std::vector<std::string>{"MapExtent", "MapCamera", "Scenery"}), ChildNames(flow));
    ASSERT_EQ(3u, flow.GetChildrenCount());
    const auto* body =
        static_cast<const ::Rigidbody*>(flow.GetChild(1).GetGameObject().QueryComponentByType(&TypeOf::Rigidbody));
    ASSERT_NE(nullptr, body);
    // A kinematic body is not moved by forces or gravity, so the rig stays where scripts put it.
    EXPECT_TRUE(body->GetIsKinematic());

    const Transform& prefabs = *static_cast<GameObject*>(FindObjectInRegistry(roots.at("Prefabs")))->QueryTransform();
    EXPECT_EQ((std::vector<std::string>{"Map", "MapTile", "WarIndicator", "OperationIndicator", "ModuleIconCell",
                                        "ProvinceMarker"}),
              ChildNames(prefabs));
    // The name comparison above does not stop the test, so the count is asserted before child 0 is
    // taken as the map.
    ASSERT_EQ(6u, prefabs.GetChildrenCount());
    const Transform& map = prefabs.GetChild(0);
    ASSERT_EQ(4u, map.GetChildrenCount()) << "the described views, no second map";
    // Each view is drawn with the province shader, has its box and its border frame.
    const auto shaderOf = [](const GameObject& gameObject) -> std::string
    {
        // Answers with a phrase instead of failing, so that the comparison at the call names the
        // missing piece in place of a shader.
        const auto* renderer =
            static_cast<const ::MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
        // Exactly one material is expected; a renderer with two is reported in the same way as a
        // missing one.
        if (renderer == nullptr || renderer->GetMaterialCount() != 1)
            return "no renderer";
        const auto* material = static_cast<const ::Material*>(ResolvePPtr(renderer->GetMaterial(0)));
        if (material == nullptr)
            return "no material";
        const auto* shader = static_cast<const ::Shader*>(ResolvePPtr(material->GetShaderID()));
        return shader != nullptr ? shader->GetName() : "no shader";
    };
    for (size_t i = 0; i < map.GetChildrenCount(); ++i)
    {
        const GameObject& view = map.GetChild(i).GetGameObject();
        SCOPED_TRACE(view.GetName());
        EXPECT_EQ("Province", shaderOf(view));
        // The collider has the cell's own shape: the mesh the view draws.
        const auto* collider = static_cast<const ::MeshCollider*>(view.QueryComponentByType(&TypeOf::MeshCollider));
        const auto* filter = static_cast<const ::MeshFilter*>(view.QueryComponentByType(&TypeOf::MeshFilter));
        ASSERT_NE(nullptr, collider);
        ASSERT_NE(nullptr, filter);
        // Checked apart from the equality below, which two missing meshes would also pass.
        EXPECT_NE(0, collider->GetMesh());
        EXPECT_EQ(filter->GetSharedMeshID(), collider->GetMesh());
        // The border is the view's single child, so child 0 can be taken without a search.
        ASSERT_EQ(1u, map.GetChild(i).GetChildrenCount());
        const GameObject& border = map.GetChild(i).GetChild(0).GetGameObject();
        EXPECT_STREQ("Border", border.GetName());
        EXPECT_EQ("Province", shaderOf(border));
    }
}

// The map's pointer picks only objects tagged as its targets: a builder's tag must reach the bundle, numbered
// as the player numbers the described tags (the first user tag 20000, "MapTarget" the second).
TEST_F(HudBundleRoundTripTest, TheMarkersTappablePartsKeepTheBuildersTargetTagAndLayer)
{
    ASSERT_NO_FATAL_FAILURE(WriteAndRead(kMapDescription));
    const std::map<std::string, int32_t> roots = LoadedRoots();
    ASSERT_EQ(1u, roots.count("Prefabs"));
    const Transform& prefabs = *static_cast<GameObject*>(FindObjectInRegistry(roots.at("Prefabs")))->QueryTransform();
    const Transform* marker = nullptr;
    for (size_t i = 0; i < prefabs.GetChildrenCount(); ++i)
        if (std::string(prefabs.GetChild(i).GetGameObject().GetName()) == "ProvinceMarker")
            marker = &prefabs.GetChild(i);
    ASSERT_NE(nullptr, marker);
    // A depth-first search that returns the first match. A lambda cannot name itself, so it is
    // handed in as its own first argument. The marker itself is not tested, only what lies under
    // it.
    const auto find = [](const auto& self, const Transform& under, const std::string& name) -> const GameObject*
    {
        for (size_t i = 0; i < under.GetChildrenCount(); ++i)
        {
            const GameObject& child = under.GetChild(i).GetGameObject();
            if (child.GetName() == name)
                return &child;
            if (const GameObject* deeper = self(self, under.GetChild(i), name))
                return deeper;
        }
        return nullptr;
    };
    // "Province" is described first and gets 20000, "MapTarget" second and gets 20000 + 1.
    constexpr uint16_t kMapTargetTag = 20001;
    constexpr uint32_t kInteractiveLayer = 8;
    for (const char* part : {"Level", "Offer"})
    {
        SCOPED_TRACE(part);
        const GameObject* found = find(find, *marker, part);
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(kMapTargetTag, found->GetTag());
        EXPECT_EQ(kInteractiveLayer, found->GetLayer());
    }
}

// A described extent changes where the builder puts things: it adds none of its own, and the
// scenery goes into the map beside the described one instead of under the scene flow.
TEST_F(HudBundleRoundTripTest, AMapDescribedWithItsExtentKeepsItAndGetsNoSecond)
{
    std::string description = kMapDescription;
    const std::string views = R"("children": [
      {"name": "View a")";
    // Inserts the extent in front of the first view, which makes it the map's child 0. Should the
    // searched text no longer match the description, find gives npos and replace throws, so the
    // test cannot pass by accident.
    description.replace(description.find(views), views.size(),
                        R"("children": [
      {"name": "Map Extent", "components": [{"script": "Game.MapExtent", "fields": {"margin": 2.0}}]},
      {"name": "View a")");
    ASSERT_NO_FATAL_FAILURE(WriteAndRead(description.c_str()));
    const std::map<std::string, int32_t> roots = LoadedRoots();
    const Transform& flow = *static_cast<GameObject*>(FindObjectInRegistry(roots.at("Scene Flow")))->QueryTransform();
    EXPECT_EQ((std::vector<std::string>{"MapCamera"}), ChildNames(flow)) << "the rig and no second extent";
    const Transform& prefabs = *static_cast<GameObject*>(FindObjectInRegistry(roots.at("Prefabs")))->QueryTransform();
    ASSERT_EQ(6u, prefabs.GetChildrenCount())
        << "the map, the tile's, the two indicators', the strip cell's and the marker's prefabs";
    const Transform& map = prefabs.GetChild(0);
    // One extent, four views and one scenery make six; the scenery comes last, at index 5.
    ASSERT_EQ(6u, map.GetChildrenCount()) << "the described extent, four views and the scenery over the extent";
    EXPECT_STREQ("Map Extent", map.GetChild(0).GetGameObject().GetName());
    EXPECT_STREQ("Scenery", map.GetChild(5).GetGameObject().GetName());
    EXPECT_EQ(0u, roots.count("Scenery"));
    EXPECT_EQ(0u, map.GetChild(0).GetChildrenCount()) << "no edges added to the described extent";
}

// The map's small presentation behaviours are scene data: a description places each with its fields (the
// tool refuses a script or field it does not know), and the read level holds each with those values.
TEST_F(HudBundleRoundTripTest, ADescriptionPlacesEachPresentationBehaviourWithItsFields)
{
    // The build list is empty, so the level holds only what is described. The holder is inactive
    // and the level is never woken, so the values read below are the stored ones, untouched by any
    // behaviour's own code.
    constexpr const char* kPresentation = R"({
  "assemblies": [{"name": "VantoEngine.UI.dll"}, {"name": "Game.dll", "library": "Game.so"}],
  "authoring": "GameAuthoring.so",
  "scenes": [{"name": "Sample", "build": []}],
  "gameObjects": [{"name": "Presentation", "active": false, "children": [
    {"name": "Clock", "components": [{"script": "Game.GlobalShaderTimer",
      "fields": {"propertyName": "_MapTime", "speed": 2.0}}]},
    {"name": "Yaw", "components": [{"script": "Game.ViewportYaw", "fields": {"maxYawDegrees": 15.0}}]},
    {"name": "Row", "components": [{"script": "Game.RowLayout", "fields": {"widthFactor": 0.5,
      "widthPadding": 0.25, "upOffset": 2.0, "forwardOffset": 1.0, "centreFactor": 0.5}}]},
    {"name": "Centred", "components": [{"script": "Game.BoundsCentering",
      "fields": {"content": {"gameObject": "Content", "component": "Transform"}}}],
      "children": [{"name": "Content"}]},
    {"name": "Follower", "components": [{"script": "Game.SmoothFollower",
      "fields": {"followRates": {"x": 4.0, "y": 0.0, "z": 6.0}, "unscaledTime": true}}]}]}]
})";
    ASSERT_NO_FATAL_FAILURE(WriteAndRead(kPresentation));
    const std::map<std::string, int32_t> roots = LoadedRoots();
    ASSERT_EQ(1u, roots.count("Presentation"));
    const Transform& holder =
        *static_cast<GameObject*>(FindObjectInRegistry(roots.at("Presentation")))->QueryTransform();
    ASSERT_EQ((std::vector<std::string>{"Clock", "Yaw", "Row", "Centred", "Follower"}), ChildNames(holder));
    // Gives the managed object behind a child's behaviour, or null without one. The class name is
    // compared first because the casts below are unchecked: a wrong script would otherwise be read
    // through the wrong type.
    const auto behaviour = [&](size_t child, const char* script) -> scriptrt::ManagedObject*
    {
        const auto* found = static_cast<const ::NovaBehaviour*>(
            holder.GetChild(child).GetGameObject().QueryComponentByType(&TypeOf::NovaBehaviour));
        if (found == nullptr)
            return nullptr;
        EXPECT_EQ(std::string(script), found->GetScriptFullClassName().c_str());
        return reinterpret_cast<scriptrt::ManagedObject*>(found->GetInstance());
    };
    auto* clock = reinterpret_cast<Game::GlobalShaderTimer*>(behaviour(0, "Game.GlobalShaderTimer"));
    auto* yaw = reinterpret_cast<Game::ViewportYaw*>(behaviour(1, "Game.ViewportYaw"));
    auto* row = reinterpret_cast<Game::RowLayout*>(behaviour(2, "Game.RowLayout"));
    auto* centred = reinterpret_cast<Game::BoundsCentering*>(behaviour(3, "Game.BoundsCentering"));
    auto* follower = reinterpret_cast<Game::SmoothFollower*>(behaviour(4, "Game.SmoothFollower"));
    // Fatal, as the lines below read through all five pointers.
    ASSERT_TRUE(clock != nullptr && yaw != nullptr && row != nullptr && centred != nullptr && follower != nullptr);
    EXPECT_EQ("_MapTime", scriptrt::StringToUTF8(clock->propertyName));
    EXPECT_EQ(2.0f, clock->speed);
    EXPECT_EQ(15.0f, yaw->maxYawDegrees);
    // Five fields are compared at once, so a failure prints them side by side. Values such as 0.25
    // and 0.5 are exact in binary, which lets the floats be compared without a tolerance.
    EXPECT_EQ((std::vector<float>{0.5f, 0.25f, 2.0f, 1.0f, 0.5f}),
              (std::vector<float>{row->widthFactor, row->widthPadding, row->upOffset, row->forwardOffset,
                                  row->centreFactor}));
    ASSERT_NE(nullptr, centred->content);
    // The managed reference and the native child are different objects for the same transform, so
    // they are matched by instance ID: child 0 of "Centred", the fourth child.
    EXPECT_EQ(holder.GetChild(3).GetChild(0).GetInstanceID(), centred->content->GetInstanceID());
    EXPECT_EQ((std::vector<float>{4.0f, 0.0f, 6.0f}),
              (std::vector<float>{follower->followRates.x, follower->followRates.y, follower->followRates.z}));
    EXPECT_TRUE(follower->unscaledTime);
}

// The percent label and the anchored viewport have no place in the sample's screens: a scene description
// places them with their fields.
TEST_F(HudBundleRoundTripTest, ADescriptionPlacesThePercentLabelAndTheAnchoredViewportWithTheirFields)
{
    // As with the presentation behaviours, no builder runs. The two anchors name children of the
    // viewport itself, which shows that references within one description are resolved by name.
    constexpr const char* kWidgets = R"({
  "assemblies": [{"name": "VantoEngine.UI.dll"}, {"name": "Game.dll", "library": "Game.so"}],
  "authoring": "GameAuthoring.so",
  "scenes": [{"name": "Sample", "build": []}],
  "gameObjects": [{"name": "Widgets", "active": false, "children": [
    {"name": "Percent", "components": [{"script": "Game.NationPercentLabel",
      "fields": {"usePlayer": false, "decimals": 2, "readsDebtRatio": true}}]},
    {"name": "Viewport", "components": [{"script": "Game.AnchoredCameraViewport",
      "fields": {"sizeFactor": 0.5, "anchorA": {"gameObject": "A", "component": "Transform"},
                 "anchorB": {"gameObject": "B", "component": "Transform"}}}],
      "children": [{"name": "A"}, {"name": "B"}]}]}]
})";
    ASSERT_NO_FATAL_FAILURE(WriteAndRead(kWidgets));
    const std::map<std::string, int32_t> roots = LoadedRoots();
    ASSERT_EQ(1u, roots.count("Widgets"));
    const Transform& holder = *static_cast<GameObject*>(FindObjectInRegistry(roots.at("Widgets")))->QueryTransform();
    ASSERT_EQ((std::vector<std::string>{"Percent", "Viewport"}), ChildNames(holder));
    // The name check does not stop the test; a missing component comes back as null and is caught
    // by the assertion after the casts.
    const auto behaviour = [&](size_t child, const char* script) -> scriptrt::ManagedObject*
    {
        const auto* found = static_cast<const ::NovaBehaviour*>(
            holder.GetChild(child).GetGameObject().QueryComponentByType(&TypeOf::NovaBehaviour));
        if (found == nullptr)
            return nullptr;
        EXPECT_EQ(std::string(script), found->GetScriptFullClassName().c_str());
        return reinterpret_cast<scriptrt::ManagedObject*>(found->GetInstance());
    };
    auto* percent = reinterpret_cast<Game::NationPercentLabel*>(behaviour(0, "Game.NationPercentLabel"));
    auto* viewport = reinterpret_cast<Game::AnchoredCameraViewport*>(behaviour(1, "Game.AnchoredCameraViewport"));
    ASSERT_TRUE(percent != nullptr && viewport != nullptr);
    EXPECT_FALSE(percent->usePlayer);
    EXPECT_EQ(2, percent->decimals);
    EXPECT_TRUE(percent->readsDebtRatio);
    EXPECT_EQ(0.5f, viewport->sizeFactor);
    // Asserted before the anchors are followed, as an unresolved reference would be null.
    ASSERT_TRUE(viewport->anchorA != nullptr && viewport->anchorB != nullptr);
    // "A" and "B" are children 0 and 1 of the viewport; comparing both IDs also catches anchors
    // that were swapped.
    EXPECT_EQ(holder.GetChild(1).GetChild(0).GetInstanceID(), viewport->anchorA->GetInstanceID());
    EXPECT_EQ(holder.GetChild(1).GetChild(1).GetInstanceID(), viewport->anchorB->GetInstanceID());
}

// Checks that each scene gets its own level and its own shared assets file, numbered from 0 in the
// order of the description. The files are looked for but not loaded.
TEST_F(HudBundleRoundTripTest, TwoScenesBuiltWithTheSameScreensShareTheirScriptsAndEachHoldsItsLevel)
{
    std::string description = kDescription;
    // The first "]}]" closes the build list, the scene and the scene list. It is replaced by text
    // that closes the first scene, adds the second and closes the list again.
    description.replace(description.find("]}]"), 3, R"(]}, {"name": "Second", "build": ["Hud"]}])");
    const std::string path = m_Folder.GetPath() + "/two.json";
    std::ofstream(path) << description;
    // The tool is run directly, since WriteAndRead would go on to load the first level, which is
    // not needed here.
    const ProgramRun written = RunProgram(
        {VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR, path, m_Folder.GetPath() + "/bundle"},
        m_Folder.GetPath());
    ASSERT_EQ(0, written.exitCode) << written.err;
    for (const char* file : {"level0", "level1", "sharedassets0.assets", "sharedassets1.assets"})
        EXPECT_TRUE(std::filesystem::is_regular_file(m_Data + "/" + file)) << file;
}

// The known builder stays in the list beside the unknown one, so the refusal must come from the
// name that is not held, not from an empty result.
TEST_F(HudBundleRoundTripTest, TheToolStopsOnABuilderTheAuthoringLibraryDoesNotHold)
{
    std::string description = kDescription;
    // The five characters are the word with its quotes; the build list becomes "Hud", "Nope".
    description.replace(description.find("\"Hud\""), 5, "\"Hud\", \"Nope\"");
    const std::string path = m_Folder.GetPath() + "/nope.json";
    std::ofstream(path) << description;
    const ProgramRun written = RunProgram(
        {VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR, path, m_Folder.GetPath() + "/bundle"},
        m_Folder.GetPath());
    EXPECT_EQ(1, written.exitCode);
    // The message is matched with its heading and line ends: the heading names the scene, and the
    // problem follows on a line of its own, indented by two spaces.
    EXPECT_NE(std::string::npos, written.err.find("vanto-data: scene \"Sample\": the built screens fail their check:\n"
                                                  "  no scene builder is named \"Nope\"\n"))
        << written.err;
}

TEST_F(HudBundleRoundTripTest, TheToolStopsOnAMapBuilderWithoutAMapOrItsMaterial)
{
    // A piece of the map description to take out, and the problem the tool must then report.
    struct Case
    {
        std::string cut;
        const char* problem;
    };
    // Both pieces have to match the description character for character, or the search below finds
    // nothing and replace throws.
    const std::string flow = R"({"startPrefab": {"gameObject": "Map"}})";
    const std::string material = R"({"name": "Province", "shader": "Province", "color": [1, 1, 1, 1]})";
    for (const Case& c :
         {Case{flow, "the map builder finds no map: no scene flow names a start prefab"},
          Case{material, "the map builder finds no material named \"Province\" to draw the provinces with"}})
    {
        SCOPED_TRACE(c.problem);
        std::string description = kMapDescription;
        // What is left must still be valid JSON, or the tool would stop at the syntax and not at
        // the check: the flow's fields become an empty object, while the material goes entirely
        // and leaves an empty list.
        description.replace(description.find(c.cut), c.cut.size(), c.cut == flow ? "{}" : "");
        const std::string path = m_Folder.GetPath() + "/nomap.json";
        std::ofstream(path) << description;
        const ProgramRun written = RunProgram(
            {VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR, path, m_Folder.GetPath() + "/bundle"},
            m_Folder.GetPath());
        EXPECT_EQ(1, written.exitCode);
        // The indent in front and the line end behind make sure that the problem is a whole line
        // of the report, not part of a longer one.
        EXPECT_NE(std::string::npos, written.err.find(std::string("\n  ") + c.problem + "\n")) << written.err;
    }
}
} // namespace hudbundleroundtriptests
