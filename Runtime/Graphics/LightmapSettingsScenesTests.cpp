#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/IEnlighten.h"
#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Testing/LogCapture.h"

namespace
{
// The GI runtime as far as the lightmap settings tell it anything.
struct SceneLoadIllumination final : IEnlighten
{
    // The initialiser reads the installed runtime before the body replaces it, so the destructor
    // can put it back. Instances must therefore end in the reverse order of their creation, which
    // local variables do.
    SceneLoadIllumination() : previous(GetIEnlighten()) { SetIEnlighten(this); }
    ~SceneLoadIllumination() override { SetIEnlighten(previous); }
    bool UpdateRendererEmission(Object&, const float*) override { return false; }
    bool ScheduleRendererAlbedoUpdate(int32_t) override { return false; }
    void LoadSceneGIData(int32_t sceneHandle) override { loadedScenes.push_back(sceneHandle); }
    void LoadGIData(const char* folder) override { resynchronised.push_back(folder); }
    void ScheduleAllAlbedoUpdates() override {}

    // Scene handles in call order; comparing the whole vector also proves that no extra load was
    // reported.
    std::vector<int32_t> loadedScenes;
    // One entry per LoadGIData call, which the tests use to count the unloads that really removed
    // something.
    std::vector<std::string> resynchronised;
    IEnlighten* previous;
};

// The terrain module as far as the lightmap settings move its terrains' indices: every call, as
// {lightmap offset, atlas offset} or {baked from, baked delta, realtime from, realtime delta}.
struct SceneLoadTerrains final : ITerrainManager
{
    // Same save and restore as SceneLoadIllumination, so a test that ends early on a failed ASSERT
    // still gives the slot back.
    SceneLoadTerrains() : previous(GetITerrainManager()) { SetITerrainManager(this); }
    ~SceneLoadTerrains() override { SetITerrainManager(previous); }
    void OffsetLoadedTerrainLightmapIndices(const AwakeFromLoadQueue&, int32_t lightmapOffset,
                                            int32_t atlasOffset) override
    {
        // Two values mark an offset call and four a shift call, so a single list keeps both kinds
        // and their order.
        calls.push_back({lightmapOffset, atlasOffset});
    }
    void ShiftTerrainLightmapIndices(int32_t bakedFrom, int32_t bakedDelta, int32_t realtimeFrom,
                                     int32_t realtimeDelta) override
    {
        calls.push_back({bakedFrom, bakedDelta, realtimeFrom, realtimeDelta});
    }

    std::vector<std::vector<int32_t>> calls;
    ITerrainManager* previous;
};

// A scene's GI systems: one system per atlas, one renderer entry per system.
void AddGISystems(LightmapSettings& settings, int atlases, int32_t firstRendererID)
{
    GISceneMapping& mapping = settings.GetGISceneMapping();
    for (int i = 0; i < atlases; ++i)
    {
        GIRendererInformation renderer;
        renderer.renderer = PPtr<Object>(firstRendererID + i);
        // Read before the push at the end of the loop body, so the size is the index this system
        // is about to get. With 2 atlases and first ID 100, renderers 100 and 101 get systems 0
        // and 1, and atlases 0 and 1.
        renderer.systemId = static_cast<int32_t>(mapping.m_Systems.size());
        GISystemInformation system;
        // The system's slice of the renderer table starts at the entry pushed below and is one
        // entry long, so system and renderer entry point at each other.
        system.rendererIndex = static_cast<uint32_t>(mapping.m_Renderers.size());
        system.rendererSize = 1;
        system.atlasIndex = static_cast<int32_t>(mapping.m_SystemAtlases.size());
        // Gives the systems of a test differing hashes. The cast keeps the low 8 bits: 200 stays
        // 200 and 300 becomes 44, which still differs from the 100, 200 and 201 used beside it.
        system.inputSystemHash.bytes[0] = static_cast<uint8_t>(firstRendererID + i);
        mapping.m_SystemAtlases.push_back({64, Hash128{}, renderer.systemId});
        mapping.m_Renderers.push_back(renderer);
        mapping.m_Systems.push_back(system);
    }
    // Comes after the loop because the lookup has to cover the entries just added.
    mapping.BuildRendererLookup();
}

// The active lightmap settings (manager slot 26) and the loaded scenes' settings, renderers and probes; every
// object of the test is destroyed at its end.
class LightmapScenesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Types must be registered before the first object is created, and MakeSettings below
        // already creates one.
        EnsureAllTypesInitialized();
        EnsureGameObjectClassesInitialized();
        m_Previous = GetManagerByIndex(ManagerContext::kLightmapSettings);
        m_Current = &MakeSettings();
        SetManagerByIndex(ManagerContext::kLightmapSettings, m_Current);
    }
    // The slot is restored first, so it does not refer to the test's settings while they are being
    // destroyed.
    void TearDown() override
    {
        SetManagerByIndex(ManagerContext::kLightmapSettings, m_Previous);
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        // Looked up by ID rather than kept as pointers: an object that is already gone is simply
        // not found and is skipped.
        for (const int32_t id : m_Objects)
            if (Object* object = FindObjectInRegistry(id))
                DestroyAndFreeObject(object);
    }

    LightmapSettings& MakeSettings(size_t lightmaps = 0, int32_t sceneHandle = 0)
    {
        auto* settings = static_cast<LightmapSettings*>(
            Object::AssignNewInstanceID(VANTO_NEW(LightmapSettings, kMemTest)(kMemTest)));
        m_Objects.push_back(settings->GetInstanceID());
        // Default entries without textures are enough, since the tests check counts, ranges and
        // indices and not what is drawn. With zero lightmaps the append succeeds and adds no
        // range, which the range counts in the tests rely on.
        const std::vector<LightmapData> list(lightmaps);
        EXPECT_TRUE(settings->AppendLightmaps(sceneHandle, list.data(), list.size()));
        return *settings;
    }

    // A count of 0 gives probes that resolve but hold nothing, the case HasLightProbePositions
    // tells apart from a missing object.
    LightProbes& MakeProbes(size_t count)
    {
        auto* probes =
            static_cast<LightProbes*>(Object::AssignNewInstanceID(VANTO_NEW(LightProbes, kMemTest)(kMemTest)));
        m_Objects.push_back(probes->GetInstanceID());
        for (size_t i = 0; i < count; ++i)
            probes->GetData().m_Positions.push_back(Vector3f(0, 0, static_cast<float>(i)));
        return *probes;
    }

    // Slot 0 takes the baked lightmap index and slot 1 the realtime atlas index, both counted
    // within the renderer's own scene until a load moves them.
    Renderer& MakeRenderer(int baked, int realtime)
    {
        GameObject& gameObject = CreateGameObject("renderer", {"Transform", "MeshRenderer"});
        m_GameObjects.push_back(&gameObject);
        auto& renderer = *static_cast<Renderer*>(gameObject.QueryComponentByType(&TypeOf::Renderer));
        renderer.SetLightmapIndex(0, baked);
        renderer.SetLightmapIndex(1, realtime);
        return renderer;
    }

    void DestroyRenderer(Renderer& renderer)
    {
        // Fetched before the destruction, which takes the renderer with it. The object also leaves
        // the list first, or TearDown would destroy it a second time. The renderer must come from
        // MakeRenderer and still be listed, because erasing the end iterator is undefined.
        GameObject* gameObject = &renderer.GetGameObject();
        m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), gameObject));
        DestroyGameObjectHierarchy(*gameObject);
    }

    // A load of the given settings and renderers, as the scene manager hands it over.
    static void Load(int32_t sceneHandle, LightmapSettings* settings, const std::vector<Renderer*>& renderers,
                     bool additive)
    {
        // The queue holds just what is added here, so null settings stand for a scene without
        // lightmap settings, and a renderer left out of the list is one the load must not touch.
        AwakeFromLoadQueue queue(kMemTempAlloc);
        if (settings != nullptr)
            queue.Add(*settings);
        for (Renderer* renderer : renderers)
            queue.Add(*renderer);
        LightmapSettings::OnSceneLoaded(sceneHandle, queue, additive);
    }

    static std::pair<int, int> Indices(const Renderer& renderer)
    {
        return {renderer.GetLightmapIndex(0), renderer.GetLightmapIndex(1)};
    }

    Object* m_Previous = nullptr;
    // Owned through m_Objects like the other settings; this is only the shortcut to the ones in
    // the manager slot.
    LightmapSettings* m_Current = nullptr;
    std::vector<GameObject*> m_GameObjects;
    std::vector<int32_t> m_Objects;
};
} // namespace

TEST_F(LightmapScenesTest, ASingleLoadGivesEachListOneRangeOfTheScene)
{
    SceneLoadIllumination illumination;
    const std::vector<LightmapData> three(3);
    ASSERT_TRUE(m_Current->AppendLightmaps(0, three.data(), three.size()));
    AddGISystems(*m_Current, 2, 100);
    // A leftover range of another scene. The load has to replace it: if it only added its own, the
    // table would hold two ranges instead of the single {7, 0, 2} expected below.
    m_Current->GetGISceneMapping().m_SceneRanges.push_back({9, 0, 1});
    Load(7, m_Current, {}, false);

    ASSERT_EQ(1u, m_Current->GetLightmapRanges().size());
    const SceneIndexRange lightmaps = m_Current->GetLightmapRanges()[0];
    // The lightmaps were appended under handle 0, so the 7 shows that the load files them anew
    // under its own handle.
    EXPECT_EQ(7, lightmaps.sceneHandle);
    EXPECT_EQ(0, lightmaps.firstIndex);
    EXPECT_EQ(3, lightmaps.count);
    const auto& systems = m_Current->GetGISceneMapping().m_SceneRanges;
    ASSERT_EQ(1u, systems.size());
    EXPECT_EQ(7, systems[0].sceneHandle);
    EXPECT_EQ(2, systems[0].count);
    EXPECT_EQ(std::vector<int32_t>{7}, illumination.loadedScenes);
}

TEST_F(LightmapScenesTest, AnAdditiveLoadAppendsItsLightmapsAndMovesItsRenderersPastTheCurrentOnes)
{
    SceneLoadIllumination illumination;
    const std::vector<LightmapData> three(3);
    ASSERT_TRUE(m_Current->AppendLightmaps(1, three.data(), three.size()));
    AddGISystems(*m_Current, 1, 100);
    // Gives the current GI systems a range for scene 1. Without it the merged scene would be first
    // in m_SceneRanges rather than second.
    m_Current->SetupSingleScene(1);

    LightmapSettings& loaded = MakeSettings(2, 5);
    AddGISystems(loaded, 1, 200);
    loaded.GetGISceneMapping().m_Probesets.push_back(Hash128{{7}});
    Renderer& lit = MakeRenderer(1, 0);
    Renderer& unlit = MakeRenderer(0xFFFF, 0xFFFE);
    Renderer& last = MakeRenderer(0xFFFD, 0xFFFD);
    // Starts with the same indices as the lit renderer, so only its absence from the queue can
    // explain why it stays at (1, 0).
    Renderer& elsewhere = MakeRenderer(1, 0); // not in the load
    Load(5, &loaded, {&lit, &unlit, &last}, true);

    // The active settings hold 3 lightmaps and 1 atlas before the load, so (1, 0) becomes (1 + 3,
    // 0 + 1). For the last renderer, 0xFFFD + 3 is 0x10000, which wraps to 0, while 0xFFFD + 1
    // gives 0xFFFE without a carry into the other half.
    EXPECT_EQ(std::make_pair(4, 1), Indices(lit));
    EXPECT_EQ(std::make_pair(0xFFFF, 0xFFFE), Indices(unlit)) << "markers are kept";
    EXPECT_EQ(std::make_pair(0, 0xFFFE), Indices(last)) << "each half adds in 16 bits, wrapping";
    EXPECT_EQ(std::make_pair(1, 0), Indices(elsewhere));
    ASSERT_EQ(5u, m_Current->GetLightmaps().size());
    ASSERT_EQ(2u, m_Current->GetLightmapRanges().size());
    EXPECT_EQ(5, m_Current->GetLightmapRanges()[1].sceneHandle);
    EXPECT_EQ(3, m_Current->GetLightmapRanges()[1].firstIndex);
    EXPECT_EQ(2, m_Current->GetLightmapRanges()[1].count);
    const GISceneMapping& mapping = m_Current->GetGISceneMapping();
    ASSERT_EQ(2u, mapping.m_Systems.size());
    // Atlas indices inside the system entries move as well: the loaded system's atlas 0 follows
    // the one current atlas and becomes 1.
    EXPECT_EQ(1, mapping.m_Systems[1].atlasIndex);
    ASSERT_EQ(2u, mapping.m_SceneRanges.size());
    EXPECT_EQ(5, mapping.m_SceneRanges[1].sceneHandle);
    EXPECT_EQ(1, mapping.m_SceneRanges[1].firstIndex);
    EXPECT_TRUE(mapping.m_Probesets.empty()) << "the loaded probe sets are not appended";
    // Renderer 200 came with the loaded scene, so finding it shows that the lookup covers the
    // merged entries.
    EXPECT_NE(nullptr, mapping.GetRendererInformation(200));
    ASSERT_EQ(1u, loaded.GetGISceneMapping().m_SceneRanges.size()) << "the loaded table got its own range first";
    EXPECT_EQ(std::vector<int32_t>{5}, illumination.loadedScenes);
}

// Past the lightmap limit the loaded lightmaps are refused as a whole; the loaded renderers keep their offsets
// (pointing past the list, drawn with the default textures) and the loaded GI systems are still merged.
TEST_F(LightmapScenesTest, AnAppendPastTheLimitIsRefusedButTheRenderersKeepTheirOffsets)
{
    // One short of the limit: a single lightmap would still fit, but 65532 + 2 is 65534, so
    // neither of the two is taken.
    const std::vector<LightmapData> many(65532);
    ASSERT_TRUE(m_Current->AppendLightmaps(1, many.data(), many.size()));
    LightmapSettings& loaded = MakeSettings(2, 5);
    AddGISystems(loaded, 1, 200);
    Renderer& renderer = MakeRenderer(1, 0);
    LogCapture log;
    Load(5, &loaded, {&renderer}, true);
    EXPECT_TRUE(log.Contains("Can't append 2 lightmaps, since that would exceed the 65533 lightmaps limit. "));
    // 1 + 65532 is 65533, or 0xFFFD, still just below the marker values. The atlas half stays 0
    // because the active settings had no atlas.
    EXPECT_EQ(std::make_pair(65533, 0), Indices(renderer));
    EXPECT_EQ(65532u, m_Current->GetLightmaps().size());
    // The refused scene gets no lightmap range either; the one range is that of scene 1.
    EXPECT_EQ(1u, m_Current->GetLightmapRanges().size());
    EXPECT_EQ(1u, m_Current->GetGISceneMapping().m_Systems.size());
}

// Offsets are the counts before the append, here 0 and 0, so the scene's own indices are already
// right in the merged list.
TEST_F(LightmapScenesTest, AnAdditiveLoadIntoAManagerWithoutLightmapsOrAtlasesMovesNoIndex)
{
    LightmapSettings& loaded = MakeSettings(2, 5);
    AddGISystems(loaded, 2, 200);
    Renderer& renderer = MakeRenderer(1, 1);
    Load(5, &loaded, {&renderer}, true);
    EXPECT_EQ(std::make_pair(1, 1), Indices(renderer));
    EXPECT_EQ(2u, m_Current->GetLightmaps().size());
    EXPECT_EQ(2u, m_Current->GetGISceneMapping().m_Systems.size());
}

TEST_F(LightmapScenesTest, ALoadedSceneInAnotherModeIsWarnedOfAndSampledInTheCurrentMode)
{
    m_Current->SetLightmapsMode(kLightmapsModeDirectional);
    LightmapSettings& loaded = MakeSettings(1, 5);
    loaded.SetLightmapsMode(kLightmapsModeDirectionalSpecular);
    LogCapture log;
    Load(5, &loaded, {}, true);
    EXPECT_EQ(1u, log.CountOf("The loaded level has a different lightmaps mode than the current one. Current: "
                              "Directional. Loaded: Directional Specular. Will use: Directional."));
    EXPECT_EQ(kLightmapsModeDirectional, m_Current->GetLightmapsMode());
    // The differing mode costs only the warning; the lightmap is appended all the same.
    EXPECT_EQ(1u, m_Current->GetLightmaps().size());

    // A scene with neither lightmaps nor systems is merged silently whatever its mode.
    LightmapSettings& empty = MakeSettings();
    empty.SetLightmapsMode(kLightmapsModeNonDirectional);
    Load(6, &empty, {}, true);
    // Counts everything captured in the test, so the total staying at one means the second load
    // logged nothing.
    EXPECT_EQ(1u, log.Count());
}

TEST_F(LightmapScenesTest, AnAdditiveSceneWithoutSettingsChangesNothingButStillLoadsItsGIData)
{
    SceneLoadIllumination illumination;
    const std::vector<LightmapData> two(2);
    ASSERT_TRUE(m_Current->AppendLightmaps(1, two.data(), two.size()));
    Renderer& renderer = MakeRenderer(0, 0);
    Load(5, nullptr, {&renderer}, true);
    // Without settings there is nothing to append and so no offset: had the two current lightmaps
    // been added, the index would be 2.
    EXPECT_EQ(std::make_pair(0, 0), Indices(renderer));
    EXPECT_EQ(2u, m_Current->GetLightmaps().size());
    EXPECT_EQ(std::vector<int32_t>{5}, illumination.loadedScenes);
}

TEST_F(LightmapScenesTest, TheLoadedProbesReplaceTheCurrentOnesOnlyWhenTheyHoldAProbe)
{
    LightProbes& current = MakeProbes(4);
    m_Current->SetLightProbes(&current);
    LightmapSettings& none = MakeSettings();
    // These probes resolve but are empty, so the current four must survive the merge.
    none.SetLightProbes(&MakeProbes(0));
    Load(5, &none, {}, true);
    EXPECT_EQ(&current, m_Current->ResolveLightProbes());

    LightProbes& loadedProbes = MakeProbes(1);
    LightmapSettings& loaded = MakeSettings();
    loaded.SetLightProbes(&loadedProbes);
    Load(6, &loaded, {}, true);
    // The reference is replaced, not combined: one loaded probe displaces the four current ones.
    EXPECT_EQ(&loadedProbes, m_Current->ResolveLightProbes()) << "even from a scene without lightmaps";
}

TEST_F(LightmapScenesTest, UnloadingTheMiddleSceneShiftsTheLaterScenesIndicesOverTheGap)
{
    SceneLoadIllumination illumination;
    // Three scenes loaded one after the other, contributing 2, 3 and 4 lightmaps and 1, 2 and 1 atlases; each
    // scene's renderers use every one of its lightmaps, in order, and its first atlas.
    struct
    {
        std::vector<Renderer*> renderers[3];
    } scenes;
    const int lightmaps[3] = {2, 3, 4};
    const int atlases[3] = {1, 2, 1};
    for (int scene = 0; scene < 3; ++scene)
    {
        LightmapSettings& settings = scene == 0 ? *m_Current : MakeSettings();
        const std::vector<LightmapData> list(static_cast<size_t>(lightmaps[scene]));
        ASSERT_TRUE(settings.AppendLightmaps(0, list.data(), list.size()));
        AddGISystems(settings, atlases[scene], 100 * (scene + 1));
        // Indices are local to the scene, from 0 up; the additive load turns them into indices of
        // the merged list.
        for (int i = 0; i < lightmaps[scene]; ++i)
            scenes.renderers[scene].push_back(&MakeRenderer(i, 0));
        // Scene handles are 1, 2 and 3. The first load is a single one whose indices are right
        // from the start, so its renderers are not queued. The second scene moves by 2 lightmaps
        // and 1 atlas, the third by 2 + 3 = 5 and 1 + 2 = 3.
        Load(scene + 1, &settings, scene == 0 ? std::vector<Renderer*>{} : scenes.renderers[scene], scene != 0);
    }
    std::vector<std::pair<int, int>> before;
    for (const Renderer* renderer : scenes.renderers[2])
        before.push_back(Indices(*renderer));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{5, 3}, {6, 3}, {7, 3}, {8, 3}}), before);

    // OnSceneUnloaded expects the scene's game objects to be gone already, since it then goes over
    // the renderers that are left.
    for (Renderer* renderer : scenes.renderers[1])
        DestroyRenderer(*renderer);
    LightmapSettings::OnSceneUnloaded(2);

    // The gap is 3 lightmaps and 2 atlases wide, so baked indices 5 to 8 become 2 to 5 and atlas 3
    // becomes 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::make_pair(2 + i, 1), Indices(*scenes.renderers[2][i])) << i;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(std::make_pair(i, 0), Indices(*scenes.renderers[0][i])) << "the first scene's stay";
    // 9 lightmaps less 3 leave 6, and 4 atlases less 2 leave 2.
    EXPECT_EQ(6u, m_Current->GetLightmaps().size());
    EXPECT_EQ(2u, m_Current->GetGISceneMapping().m_SystemAtlases.size());
    EXPECT_EQ(std::vector<std::string>{""}, illumination.resynchronised);

    // The last-loaded scene: its slices go, nothing behind them moves.
    LightmapSettings::OnSceneUnloaded(3);
    // This scene's renderers were left alive on purpose: their indices lie inside the removed
    // slice, not behind it, and must not change.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::make_pair(2 + i, 1), Indices(*scenes.renderers[2][i])) << i;
    EXPECT_EQ(2u, m_Current->GetLightmaps().size());
    EXPECT_EQ(2u, illumination.resynchronised.size());

    // A scene that contributed nothing: no change, no GI notification.
    LightmapSettings::OnSceneUnloaded(42);
    EXPECT_EQ(2u, m_Current->GetLightmaps().size());
    EXPECT_EQ(2u, illumination.resynchronised.size());
}

// Terrains hold their indices outside the renderers: the terrain module is told of the same offsets and shifts,
// and only when something moves.
TEST_F(LightmapScenesTest, TheTerrainModuleMovesItsIndicesWithTheRenderers)
{
    SceneLoadTerrains terrains;
    using Calls = std::vector<std::vector<int32_t>>;
    LightmapSettings& first = MakeSettings(3, 0);
    AddGISystems(first, 1, 100);
    Load(1, &first, {}, true);
    EXPECT_EQ(Calls{}, terrains.calls) << "into an empty manager nothing moves";
    LightmapSettings& second = MakeSettings(2, 0);
    AddGISystems(second, 2, 200);
    Load(2, &second, {}, true);
    // The offsets are what the first scene brought: 3 lightmaps and 1 atlas.
    EXPECT_EQ((Calls{{3, 1}}), terrains.calls);
    Load(3, &MakeSettings(), {}, true);
    EXPECT_EQ(1u, terrains.calls.size()) << "a scene that brings nothing moves nothing";

    LightmapSettings::OnSceneUnloaded(1);
    // Scene 1 held lightmaps 0 to 2 and atlas 0, so baked indices from 3 on drop by 3 and realtime
    // indices from 1 on drop by 1.
    EXPECT_EQ((Calls{{3, 1}, {3, -3, 1, -1}}), terrains.calls);
    LightmapSettings::OnSceneUnloaded(42);
    LightmapSettings::OnSceneUnloaded(2);
    EXPECT_EQ(2u, terrains.calls.size()) << "an unknown and the last scene shift nothing";
}

TEST_F(LightmapScenesTest, TheNewActiveScenesSettingsTakeOverTheMergedLighting)
{
    LightProbes& probes = MakeProbes(3);
    m_Current->SetLightProbes(&probes);
    const std::vector<LightmapData> two(2);
    ASSERT_TRUE(m_Current->AppendLightmaps(1, two.data(), two.size()));
    AddGISystems(*m_Current, 1, 100);
    m_Current->SetupSingleScene(1);
    // Two entries for the two atlases there will be once the next scene is merged; the values
    // differ so that a mixed-up entry or field would show.
    const RealtimeLightmapTextureIds realtime[2] = {{1, 2, 3}, {4, 5, 6}};
    m_Current->SetRealtimeLightmapTextureIds(realtime, 2);

    LightmapSettings& next = MakeSettings(1, 5);
    AddGISystems(next, 1, 200);
    next.SetLightmapsMode(kLightmapsModeNonDirectional);
    next.GetGISettings().m_BounceScale = 3.0f;
    // The order matters: the load first merges these settings into the current ones, and only then
    // do they take the merged result back.
    Load(5, &next, {}, true);
    next.TakeOverMergedLighting(*m_Current);

    // 2 + 1 lightmaps. The lists are replaced, since appending to the one lightmap these settings
    // already had would give 4.
    EXPECT_EQ(3u, next.GetLightmaps().size());
    EXPECT_EQ(3u, next.GetSharedData().m_Baked.size()) << "the baked table is rebuilt";
    ASSERT_EQ(2u, next.GetSharedData().m_Realtime.size());
    EXPECT_EQ(6u, next.GetSharedData().m_Realtime[1].normal);
    EXPECT_EQ(2u, next.GetLightmapRanges().size());
    EXPECT_EQ(2u, next.GetGISceneMapping().m_Systems.size());
    EXPECT_EQ(2u, next.GetGISceneMapping().m_SceneRanges.size());
    EXPECT_NE(nullptr, next.GetGISceneMapping().GetRendererInformation(200)) << "the lookup comes along";
    EXPECT_EQ(&probes, next.ResolveLightProbes());
    EXPECT_EQ(kLightmapsModeNonDirectional, next.GetLightmapsMode()) << "its own mode";
    EXPECT_EQ(3.0f, next.GetGISettings().m_BounceScale) << "its own GI settings";
}

TEST(GISettingsTest, EnvironmentLightingIsRealtimeOnlyWithRealtimeLightmapsAndNothingBakedToUseInstead)
{
    struct Case
    {
        bool realtime;
        uint32_t mode;
        bool baked;
        bool expected;
    };
    // The first three rows are false through the realtime switch alone. With it on, mode 0 is
    // enough whether or not lightmaps are baked, and mode 1 counts only when baked lightmaps are
    // off.
    const Case cases[] = {
        {false, 0, true, false}, {false, 0, false, false}, {false, 1, false, false}, {true, 0, true, true},
        {true, 0, false, true},  {true, 1, true, false},   {true, 1, false, true},
    };
    for (const Case& c : cases)
    {
        GISettings settings;
        settings.m_EnableRealtimeLightmaps = c.realtime;
        settings.m_EnvironmentLightingMode = c.mode;
        settings.m_EnableBakedLightmaps = c.baked;
        // The three inputs are printed side by side to name the failing row: 101 is realtime on,
        // mode 0, baked on.
        EXPECT_EQ(c.expected, settings.IsEnvironmentLightingRealtime()) << c.realtime << c.mode << c.baked;
    }
    GISettings changed;
    changed.m_AlbedoBoost = 4.0f;
    changed.m_EnableRealtimeLightmaps = false;
    // Both a number and a switch were changed, and both must return to the defaults of a newly
    // made GISettings.
    changed.Reset();
    EXPECT_EQ(1.0f, changed.m_AlbedoBoost);
    EXPECT_TRUE(changed.m_EnableRealtimeLightmaps);
}

TEST_F(LightmapScenesTest, TheGISettingsAreTheActiveManagersOwn)
{
    m_Current->GetGISettings().m_IndirectOutputScale = 2.0f;
    // Compares addresses, so a copy with equal values would fail; writes through either accessor
    // reach the same settings.
    EXPECT_EQ(&m_Current->GetGISettings(), &GetGISettings());
    EXPECT_EQ(2.0f, GetGISettings().m_IndirectOutputScale);
}
