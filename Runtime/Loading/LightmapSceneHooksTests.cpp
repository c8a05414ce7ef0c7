#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/SceneLoadTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/LightmapSettingsWriter.h"
#include "Tools/Serialize/RendererWriter.h"

// Scenes written with lightmaps and GI systems, loaded additively through the scene manager and unloaded again:
// the renderers of every loaded scene index the one lightmap list and GI mapping of the active scene's settings.
namespace lightmapscenehookstests
{
using SceneLoadTestSupport::Bytes;

// One stored scene: `renderers` root objects, each a game object with a transform and a mesh renderer of the
// given (baked, realtime) indices, and the scene's lightmap settings with `lightmaps` lightmaps and one GI system
// (on one atlas) holding the first renderer.
struct SceneDescription
{
    std::vector<std::pair<uint16_t, uint16_t>> renderers;
    int lightmaps;
    int32_t lightmapsMode;
    bool damagedMapping = false; // the GI system's renderer run lies past the stored renderer entries
};

void WriteLitScene(const std::string& path, const SceneDescription& scene)
{
    SerializedFileWriter writer(17, false);
    writer.SetHasTypeTrees(false);
    writer.SetEngineVersion(kEngineVersionText);
    const auto typeOf = [&writer](const TypeRecord& type)
    {
        SerializedFileWriter::Type stored;
        stored.classID = type.persistentTypeID;
        return writer.AddType(stored);
    };
    const uint32_t gameObjectType = typeOf(TypeOf::GameObject);
    const uint32_t transformType = typeOf(TypeOf::Transform);
    const uint32_t rendererType = typeOf(TypeOf::MeshRenderer);
    const uint32_t settingsType = typeOf(TypeOf::LightmapSettings);
    for (size_t i = 0; i < scene.renderers.size(); ++i)
    {
        const int64_t gameObject = 10 + 3 * static_cast<int64_t>(i);
        const std::string name = "lit" + std::to_string(i);
        const Bytes go = SceneLoadTestSupport::StoredGameObject({gameObject + 1, gameObject + 2}, name.c_str());
        const Bytes transform = SceneLoadTestSupport::StoredTransform(gameObject, {}, 0);
        MeshRendererRecord renderer;
        renderer.renderer.gameObject = {0, gameObject};
        renderer.renderer.lightmapIndex = scene.renderers[i].first;
        renderer.renderer.lightmapIndexDynamic = scene.renderers[i].second;
        dynamic_array<uint8_t> rendererBytes(kMemTest);
        WriteMeshRenderer(renderer, false, rendererBytes);
        writer.AddObject(gameObject, gameObjectType, go.Data().data(), go.Data().size());
        writer.AddObject(gameObject + 1, transformType, transform.Data().data(), transform.Data().size());
        writer.AddObject(gameObject + 2, rendererType, rendererBytes.data(), rendererBytes.size());
    }
    LightmapSettingsRecord settings;
    settings.lightmaps.resize(static_cast<size_t>(scene.lightmaps));
    settings.lightmapsMode = scene.lightmapsMode;
    settings.renderers.push_back({{0, 12}, Vector4f(1, 1, 0, 0), 0, Hash128{}});
    settings.systems.push_back({0, 1, 0, 0, 0, Hash128{{static_cast<uint8_t>(scene.lightmaps)}}, Hash128{}});
    settings.systemAtlases.push_back({64, Hash128{}, 0});
    if (scene.damagedMapping)
        settings.systems[0].rendererIndex = 1000;
    dynamic_array<uint8_t> settingsBytes(kMemTest);
    WriteLightmapSettings(settings, false, settingsBytes);
    writer.AddObject(1, settingsType, settingsBytes.data(), settingsBytes.size());
    ASSERT_TRUE(writer.WriteToFile(path.c_str()));
}

class LightmapSceneHooksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        ASSERT_TRUE(m_Folder.Create("lightmapscenes"));
        m_PreviousBuildSettings = GetManagerByIndex(ManagerContext::kBuildSettings);
        m_BuildSettings =
            static_cast<BuildSettings*>(Object::Produce(&TypeOf::BuildSettings, 0, kMemTest, kCreateObjectDefault));
        m_BuildSettings->scenes.push_back("Assets/Scenes/First.vanto");
        m_BuildSettings->scenes.push_back("Assets/Scenes/Second.vanto");
        m_BuildSettings->scenes.push_back("Assets/Scenes/Third.vanto");
        m_BuildSettings->AwakeFromLoad(kDefaultAwakeFromLoad);
        SetManagerByIndex(ManagerContext::kBuildSettings, m_BuildSettings);
        for (const char* file : kFiles)
            GetPersistentManager().SetPathRemap(file, m_Folder.GetPath() + "/" + file);
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        manager.ClearDontDestroyOnLoadObjects();
        ASSERT_TRUE(manager.SetActiveScene(manager.CreateEmptyScene()));
    }
    void TearDown() override
    {
        GetPreloadManager().WaitForAllOperations();
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        SceneLoadTestSupport::DestroyAllSceneRoots(manager);
        SceneLoadTestSupport::UnloadAllScenesWithTheirLevelManagers(manager);
        for (const char* file : kFiles)
        {
            GetPersistentManager().UnloadStream(file, true);
            static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(file));
            GetPersistentManager().SetPathRemap(file, "");
        }
        SetManagerByIndex(ManagerContext::kBuildSettings, m_PreviousBuildSettings);
        DestroyAndFreeObject(m_BuildSettings);
    }

    // Loads build scene `index` additively and waits for it.
    VantoScene& LoadAdditive(int32_t index)
    {
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        LoadSceneOperation* operation = manager.LoadSceneByNameOrIndex("", index, true, false);
        EXPECT_NE(nullptr, operation);
        GetPreloadManager().WaitForAllOperations();
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
        return *manager.GetSceneAt(manager.GetSceneCount() - 1);
    }

    // The renderer of root "lit<index>", null when the scene has none.
    static const Renderer* RendererOf(VantoScene& scene, size_t index)
    {
        const std::string name = "lit" + std::to_string(index);
        for (Transform& root : scene.GetRoots())
        {
            if (name == root.GetGameObject().GetName())
                return static_cast<const Renderer*>(root.GetGameObject().QueryComponentByType(&TypeOf::Renderer));
        }
        return nullptr;
    }

    // The scene's renderers' (baked, realtime) indices, in the order they were written.
    static std::vector<std::pair<int, int>> Indices(VantoScene& scene)
    {
        std::vector<std::pair<int, int>> indices;
        for (size_t i = 0; i < scene.GetRootCount(); ++i)
        {
            const Renderer* renderer = RendererOf(scene, i);
            indices.push_back(renderer != nullptr
                                  ? std::pair{renderer->GetLightmapIndex(0), renderer->GetLightmapIndex(1)}
                                  : std::pair{-1, -1});
        }
        return indices;
    }

    static LightmapSettings& SettingsOf(const VantoScene& scene)
    {
        return *static_cast<LightmapSettings*>(scene.GetLevelManager(ManagerContext::kLightmapSettings));
    }

    static constexpr const char* kFiles[] = {
        "level0", "level1", "level2", "sharedassets0.assets", "sharedassets1.assets", "sharedassets2.assets"};
    TemporaryFolder m_Folder;
    Object* m_PreviousBuildSettings = nullptr;
    BuildSettings* m_BuildSettings = nullptr;
};

using IndexList = std::vector<std::pair<int, int>>;

TEST_F(LightmapSceneHooksTest, AdditiveScenesShareTheActiveListsAndUnloadingClosesTheGap)
{
    WriteLitScene(m_Folder.GetPath() + "/level0", {{{0, 0}, {1, 0}}, 2, kLightmapsModeDirectional});
    WriteLitScene(m_Folder.GetPath() + "/level1",
                  {{{0, 0}, {2, 0}, {0xFFFF, 0xFFFF}}, 3, kLightmapsModeNonDirectional});
    VantoScene& first = LoadAdditive(0);
    VantoScene& second = LoadAdditive(1);

    // Into the empty start-up scene's settings: the first scene's indices as stored, the second's past them.
    EXPECT_EQ((IndexList{{0, 0}, {1, 0}}), Indices(first));
    EXPECT_EQ((IndexList{{2, 1}, {4, 1}, {0xFFFF, 0xFFFF}}), Indices(second));
    LightmapSettings* active = GetLightmapSettings();
    ASSERT_NE(nullptr, active);
    EXPECT_EQ(5u, active->GetLightmaps().size());
    ASSERT_EQ(2u, active->GetLightmapRanges().size());
    EXPECT_EQ(second.GetHandle(), active->GetLightmapRanges()[1].sceneHandle);
    EXPECT_EQ(2, active->GetLightmapRanges()[1].firstIndex);
    const GISceneMapping& mapping = active->GetGISceneMapping();
    ASSERT_EQ(2u, mapping.m_Systems.size());
    EXPECT_EQ(1, mapping.m_Systems[1].atlasIndex);
    ASSERT_NE(nullptr, RendererOf(second, 0));
    const int32_t secondFirstRenderer = RendererOf(second, 0)->GetInstanceID();
    ASSERT_NE(nullptr, mapping.GetRendererInformation(secondFirstRenderer)) << "the stored reference resolved";
    EXPECT_EQ(1, mapping.GetRendererInformation(secondFirstRenderer)->systemId);

    // The second scene becomes the active one: its settings take the merged set over and keep their own mode.
    ASSERT_TRUE(GetRuntimeSceneManager().SetActiveScene(&second));
    LightmapSettings& secondSettings = SettingsOf(second);
    EXPECT_EQ(&secondSettings, GetLightmapSettings());
    EXPECT_EQ(5u, secondSettings.GetLightmaps().size());
    EXPECT_EQ(2u, secondSettings.GetGISceneMapping().m_Systems.size());
    EXPECT_EQ(kLightmapsModeNonDirectional, secondSettings.GetLightmapsMode());

    // The first scene goes: the second's slices close the gap in the active settings.
    ASSERT_TRUE(GetRuntimeSceneManager().UnloadSceneChecked(first));
    EXPECT_EQ((IndexList{{0, 0}, {2, 0}, {0xFFFF, 0xFFFF}}), Indices(second));
    EXPECT_EQ(3u, secondSettings.GetLightmaps().size());
    ASSERT_EQ(1u, secondSettings.GetGISceneMapping().m_Systems.size());
    EXPECT_EQ(0, secondSettings.GetGISceneMapping().GetRendererInformation(secondFirstRenderer)->systemId);
    ASSERT_EQ(1u, secondSettings.GetLightmapRanges().size());
    EXPECT_EQ(0, secondSettings.GetLightmapRanges()[0].firstIndex);
}
// Unloading the active scene: the scene manager first makes another loaded scene active, whose settings take the
// merged set over from the unloading scene's (still alive), then cuts the unloaded scene's slices out of them. The
// third scene loads while the first is active, so only the first scene's settings hold its lightmaps until then.
TEST_F(LightmapSceneHooksTest, UnloadingTheActiveSceneHandsItsLightingOnBeforeItsSlicesGo)
{
    WriteLitScene(m_Folder.GetPath() + "/level0", {{{0, 0}, {1, 0}}, 2, kLightmapsModeDirectional});
    WriteLitScene(m_Folder.GetPath() + "/level1", {{{0, 0}, {2, 0}}, 3, kLightmapsModeDirectional});
    WriteLitScene(m_Folder.GetPath() + "/level2", {{{0, 0}}, 1, kLightmapsModeDirectional});
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    VantoScene& startup = *manager.GetActiveScene();
    VantoScene& first = LoadAdditive(0);
    VantoScene& second = LoadAdditive(1);
    ASSERT_TRUE(manager.SetActiveScene(&first));
    VantoScene& third = LoadAdditive(2);
    EXPECT_EQ((IndexList{{5, 2}}), Indices(third));
    EXPECT_EQ(6u, SettingsOf(first).GetLightmaps().size());
    EXPECT_EQ(5u, SettingsOf(startup).GetLightmaps().size()) << "the previous settings keep their copy";

    ASSERT_TRUE(manager.UnloadSceneChecked(first));
    EXPECT_EQ(&startup, manager.GetActiveScene());
    LightmapSettings& active = SettingsOf(startup);
    EXPECT_EQ(&active, GetLightmapSettings());
    EXPECT_EQ((IndexList{{0, 0}, {2, 0}}), Indices(second));
    EXPECT_EQ((IndexList{{3, 1}}), Indices(third));
    EXPECT_EQ(4u, active.GetLightmaps().size());
    ASSERT_EQ(2u, active.GetLightmapRanges().size());
    EXPECT_EQ(third.GetHandle(), active.GetLightmapRanges()[1].sceneHandle);
    EXPECT_EQ(3, active.GetLightmapRanges()[1].firstIndex);
    EXPECT_EQ(2u, active.GetGISceneMapping().m_Systems.size());
}
// A scene file whose GI mapping names renderer entries it does not hold: its mapping is refused as it is read,
// its lightmaps still join, and unloading it cuts only what it brought, leaving the other scenes' indices sound.
TEST_F(LightmapSceneHooksTest, AScenesDamagedGIMappingIsRefusedAndItsUnloadCutsOnlyItsLightmaps)
{
    WriteLitScene(m_Folder.GetPath() + "/level0", {{{0, 0}, {1, 0}}, 2, kLightmapsModeDirectional});
    WriteLitScene(m_Folder.GetPath() + "/level1", {{{0, 0}, {2, 0}}, 3, kLightmapsModeDirectional, true});
    WriteLitScene(m_Folder.GetPath() + "/level2", {{{0, 0}}, 1, kLightmapsModeDirectional});
    LogCapture log;
    VantoScene& first = LoadAdditive(0);
    VantoScene& damaged = LoadAdditive(1);
    VantoScene& third = LoadAdditive(2);
    EXPECT_EQ(1u, log.CountOf("The stored GI scene mapping is damaged (system 0's renderer entries start at 1000, "
                              "not at 0): its GI entries are dropped."));
    LightmapSettings& active = *GetLightmapSettings();
    EXPECT_EQ(6u, active.GetLightmaps().size());
    EXPECT_EQ(2u, active.GetGISceneMapping().m_Systems.size()) << "the first and the third scene's systems";
    EXPECT_EQ((IndexList{{2, 1}, {4, 1}}), Indices(damaged));
    EXPECT_EQ((IndexList{{5, 1}}), Indices(third));

    ASSERT_TRUE(GetRuntimeSceneManager().UnloadSceneChecked(damaged));
    EXPECT_EQ((IndexList{{0, 0}, {1, 0}}), Indices(first));
    EXPECT_EQ((IndexList{{2, 1}}), Indices(third)) << "the third scene's system stays at atlas 1";
    EXPECT_EQ(3u, active.GetLightmaps().size());
    const GISceneMapping& mapping = active.GetGISceneMapping();
    ASSERT_EQ(2u, mapping.m_Systems.size());
    EXPECT_EQ(1, mapping.m_Systems[1].atlasIndex);
    EXPECT_EQ(1u, mapping.m_Systems[1].rendererIndex);

    ASSERT_TRUE(GetRuntimeSceneManager().UnloadSceneChecked(first));
    EXPECT_EQ((IndexList{{0, 0}}), Indices(third));
    ASSERT_EQ(1u, mapping.m_Systems.size());
    EXPECT_EQ(0, mapping.m_Systems[0].atlasIndex);
}
} // namespace lightmapscenehookstests
