#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/BillboardAsset.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Terrain/TerrainData.h"

// The fixture heightmap: 33 x 33 samples (one level) on the slope 100 x + 50 z, with one sample at (17, 17)
// raised by kBump. Cells that do not touch (17, 17) lie on the plane.
inline constexpr int kSlopeX = 100;
inline constexpr int kSlopeZ = 50;
inline constexpr int kBump = 1000;

inline int16_t SlopeSample(int x, int z)
{
    return static_cast<int16_t>(kSlopeX * x + kSlopeZ * z + (x == 17 && z == 17 ? kBump : 0));
}

inline void FillSlopeWithBump(Heightmap& heightmap, const Vector3f& scale = Vector3f(2.0f, 600.0f, 3.0f))
{
    heightmap.m_Levels = 1;
    heightmap.m_Scale = scale;
    heightmap.CheckConsistency();
    for (int x = 0; x < heightmap.m_Width; ++x)
        for (int z = 0; z < heightmap.m_Height; ++z)
            heightmap.m_Heights[static_cast<size_t>(x) * heightmap.m_Height + z] = SlopeSample(x, z);
    heightmap.RecomputePatchData(0, 0, heightmap.m_Width, heightmap.m_Height);
}

// Detail patches of one layer: `patches` x `patches` patches of `samples` x `samples` cells, each cell holding
// `count` objects of prototype 0.
inline void FillDetailPatches(DetailDatabase& details, int patches, int samples, uint8_t count)
{
    details.m_PatchCount = patches;
    details.m_PatchSamples = samples;
    details.m_Patches.assign(static_cast<size_t>(patches) * patches, DetailPatch());
    for (DetailPatch& patch : details.m_Patches)
    {
        patch.layerIndices.push_back(0);
        patch.numberOfObjects.resize_initialized(static_cast<size_t>(samples) * samples, count);
    }
}

inline TerrainData& MakeTerrainData()
{
    EnsureAllTypesInitialized();
    auto* data = static_cast<TerrainData*>(Object::Produce(&TypeOf::TerrainData, 0, kMemTest, kCreateObjectDefault));
    return *data;
}

// A billboard asset of one view whose cut-out is its whole width-by-height rectangle, `bottom` above its origin.
inline BillboardAsset& MakeRectangleBillboardAsset(float width, float height, float bottom)
{
    auto& asset =
        *static_cast<BillboardAsset*>(Object::Produce(&TypeOf::BillboardAsset, 0, kMemTest, kCreateObjectDefault));
    dynamic_array<Vector4f> rectangles(kMemTest);
    rectangles.push_back(Vector4f(0, 0, 1, 1));
    dynamic_array<Vector2f> outline(kMemTest);
    for (const Vector2f& corner : {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)})
        outline.push_back(corner);
    dynamic_array<uint16_t> indices(kMemTest);
    for (uint16_t index : {0, 1, 2, 0, 2, 3})
        indices.push_back(index);
    asset.SetGeometry(width, height, bottom, rectangles, outline, indices);
    return asset;
}

// A 3D physics module that keeps a copy of the samples of every height field it is asked for.
struct RecordingPhysics final : IPhysics
{
    RecordingPhysics() : previous(GetIPhysics()) { SetIPhysics(this); }
    ~RecordingPhysics() override { SetIPhysics(previous); }

    void* CreateHeightField(const HeightFieldDescription& description) override
    {
        last = description;
        const auto* samples = static_cast<const uint8_t*>(description.samples);
        bytes.assign(samples, samples + size_t(description.rows) * description.columns * description.sampleStride);
        ++created;
        return &fields[created % 2];
    }
    void ReleaseHeightField(void* /*heightField*/) override { ++released; }

    IPhysics* previous;
    HeightFieldDescription last;
    std::vector<uint8_t> bytes;
    int created = 0;
    int released = 0;
    int fields[2] = {};
};

#include <string>

#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Time/TimeManager.h"

// Cameras, a time manager whose frames the test steps, the terrain module's manager, and terrains on game
// objects of their own over data of the slope fixture; everything is destroyed after each test.
class TerrainSceneTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        m_PreviousTime = GetManagerByIndex(ManagerContext::kTimeManager);
        SetManagerByIndex(ManagerContext::kTimeManager, &m_Time);
        m_PreviousTerrainManager = GetITerrainManager();
        SetITerrainManager(nullptr);
        TerrainManager::Initialize();
        ASSERT_NE(nullptr, GetTerrainManager());
    }

    void TearDown() override
    {
        for (size_t i = m_TerrainObjects.size(); i-- > 0;)
            if (FindObjectInRegistry(m_TerrainObjectIDs[i]) == m_TerrainObjects[i])
                DestroyGameObjectHierarchy(*m_TerrainObjects[i]);
        for (const int32_t id : m_DataIDs)
            if (Object* object = FindObjectInRegistry(id))
                DestroyAndFreeObject(object);
        // The patch draws come from the module's pool: they go before it, as the frame's end would take them.
        for (const int32_t id : m_CameraIDs)
            if (auto* camera = static_cast<Camera*>(FindObjectInRegistry(id)))
                camera->GetIntermediateRenderers().Clear(0);
        ClearGlobalIntermediateRenderers();
        TerrainManager::Cleanup();
        SetITerrainManager(m_PreviousTerrainManager);
        SetManagerByIndex(ManagerContext::kTimeManager, m_PreviousTime);
        CameraTestBase::TearDown();
    }

    Camera& MakeCamera(const char* name, float depth = 0.0f)
    {
        Camera& camera = CameraTestBase::MakeCamera(name, depth);
        m_CameraIDs.push_back(camera.GetInstanceID());
        return camera;
    }

    TerrainData& MakeData(int levels = 1)
    {
        TerrainData& data = MakeTerrainData();
        m_DataIDs.push_back(data.GetInstanceID());
        if (levels == 1)
            FillSlopeWithBump(data.GetHeightmap());
        else
        {
            data.GetHeightmap().m_Levels = levels;
            data.GetHeightmap().CheckConsistency();
        }
        return data;
    }

    Terrain& MakeTerrain(TerrainData* data, const char* name = "Terrain")
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform", "Terrain"});
        m_TerrainObjects.push_back(&gameObject);
        m_TerrainObjectIDs.push_back(gameObject.GetInstanceID());
        auto& terrain = *static_cast<Terrain*>(gameObject.QueryComponentByType(&TypeOf::Terrain));
        terrain.SetTerrainData(data != nullptr ? data->GetInstanceID() : 0);
        return terrain;
    }

    // One culling pass for the camera with its own layer mask, as camera culling runs it.
    void Cull(Camera& camera)
    {
        SceneCullingParameters parameters;
        parameters.cullingMask = camera.GetCullingMask();
        GetTerrainManager()->CullAllTerrains(camera, parameters);
    }

    void StepFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Time.Update();
    }

    TimeManager m_Time{kMemTest};
    Object* m_PreviousTime = nullptr;
    ITerrainManager* m_PreviousTerrainManager = nullptr;
    std::vector<GameObject*> m_TerrainObjects;
    std::vector<int32_t> m_TerrainObjectIDs;
    std::vector<int32_t> m_DataIDs;
    std::vector<int32_t> m_CameraIDs;
};
