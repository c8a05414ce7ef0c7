#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
class TreeWindTest : public TerrainSceneTest
{
protected:
    WindZone& MakeZone(int mode, float main, const Vector3f& position, float yawRadians = 0.0f)
    {
        GameObject& gameObject = CreateGameObject("Wind", {"Transform", "WindZone"});
        m_TerrainObjects.push_back(&gameObject);
        m_TerrainObjectIDs.push_back(gameObject.GetInstanceID());
        Transform& transform = *gameObject.QueryTransform();
        transform.SetPosition(position);
        transform.SetRotation(EulerToQuaternion(Vector3f(0.0f, yawRadians, 0.0f), 4));
        auto& zone = *static_cast<WindZone*>(gameObject.QueryComponentByType(&TypeOf::WindZone));
        zone.m_Mode = mode;
        zone.m_WindMain = main;
        zone.m_WindPulseMagnitude = 0.0f;
        return zone;
    }

    SpeedTreeWindManager& Manager()
    {
        SpeedTreeWindManager* manager = GetSpeedTreeWindManager();
        EXPECT_NE(nullptr, manager);
        return *manager;
    }
};

Vector4f Value(const ShaderPropertySheet& sheet, const char* name)
{
    const int index = sheet.FindPropertyIndex(FastPropertyName(name), kShaderPropVector);
    EXPECT_GE(index, 0) << name;
    return index >= 0 ? sheet.GetVectorAt(index) : Vector4f(-1.0f, -1.0f, -1.0f, -1.0f);
}

float Enabled(const ShaderPropertySheet& sheet)
{
    const int index = sheet.FindPropertyIndex(FastPropertyName("_WindEnabled"), kShaderPropFloat);
    EXPECT_GE(index, 0);
    return index >= 0 ? sheet.GetFloatAt(index) : -1.0f;
}

const AABB kTreeBox{Vector3f(10.0f, 2.0f, 10.0f), Vector3f(1.0f, 2.0f, 1.0f)};

TEST_F(TreeWindTest, TheModuleFillsItsFrameSlotAndTheParticlesSeeTheZones)
{
    EXPECT_NE(nullptr, GetPlayerLoopSlots().frame[kTreeWindUpdate]);
    MakeZone(WindZone::kSpherical, 3.0f, Vector3f(1.0f, 2.0f, 3.0f)).m_Radius = 7.0f;
    dynamic_array<WindSourceState> sources(kMemTest);
    GetTerrainManager()->CollectWindSources(sources);
    ASSERT_EQ(1u, sources.size());
    EXPECT_EQ(1, sources[0].mode);
    EXPECT_EQ(7.0f, sources[0].radius);
    EXPECT_EQ(3.0f, sources[0].main);
    EXPECT_EQ(3.0f, sources[0].localToWorld.Get(2, 3));
}

TEST_F(TreeWindTest, WithoutZonesATreeHasNoWindAndItsSheetsHoldZeros)
{
    SpeedTreeWind asset;
    Manager().AddSharedWind(asset);
    Manager().Update(1.0);
    SpeedTreeLocalWind* local = nullptr;
    TreeWindState state;
    state.phase[3] = 5.0f;
    EXPECT_EQ(nullptr, Manager().UpdateTreeWind(state, local, kTreeBox, asset));
    EXPECT_EQ(nullptr, local);
    EXPECT_EQ(0.0f, state.phase[3]) << "zeroed";
    for (const bool billboard : {false, true})
    {
        ShaderPropertySheet sheet(kMemTest);
        InitTreeWindProperties(sheet, billboard);
        SetTreeWindProperties(sheet, billboard, nullptr, state);
        EXPECT_EQ(0.0f, Enabled(sheet));
        EXPECT_EQ(billboard ? 4 : 16, sheet.GetPropertyCount());
        const Vector4f v = Value(sheet, "_ST_WindVector");
        EXPECT_TRUE(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f && v.w == 0.0f);
    }
    Manager().RemoveSharedWind(asset);
}

TEST_F(TreeWindTest, TheFirstAdvanceDoesNotMoveThePhasesAndNoChanceMeansNoGust)
{
    SpeedTreeWind wind;
    wind.parameters.rateCurves[0].fill(2.0f);
    wind.gustEnabled = true;
    wind.parameters.gustChance = 0.0f;
    wind.SetDirectionAndStrength(Vector3f(0.0f, 0.0f, 1.0f), 0.5f);
    wind.Advance(10.0);
    EXPECT_EQ(0.0f, wind.phase[0]) << "dt 0 on the first advance";
    for (int frame = 1; frame <= 200; ++frame)
        wind.Advance(10.0 + frame * 0.1);
    EXPECT_EQ(0.0f, wind.gust);
    EXPECT_NEAR(2.0f * 20.0f, wind.phase[0], 1e-3f) << "rate 2 for 20 seconds";
    // A certain gust chance does start gusts.
    SpeedTreeWind gusty;
    gusty.gustEnabled = true;
    gusty.parameters.gustChance = 100.0f;
    for (int frame = 0; frame <= 50; ++frame)
        gusty.Advance(frame * 0.1);
    EXPECT_GT(gusty.gust, 0.0f);
}

TEST_F(TreeWindTest, ADirectionalZoneOfForceTwoTurnsTheSharedWindAndClampsItsStrengthInTheShader)
{
    MakeZone(WindZone::kDirectional, 2.0f, Vector3f(0.0f, 0.0f, 0.0f), 3.14159265f / 2.0f);
    const Vector3f G = Manager().GetGlobalWind(0.5);
    EXPECT_NEAR(2.0f, G.x, 1e-5f);
    EXPECT_NEAR(0.0f, G.y, 1e-5f);
    EXPECT_NEAR(0.0f, G.z, 1e-5f);

    SpeedTreeWind asset;
    asset.direction = Vector3f(0.0f, 0.0f, 1.0f);
    asset.targetDirection = asset.direction;
    Manager().AddSharedWind(asset);
    SpeedTreeLocalWind* local = nullptr;
    TreeWindState state;
    for (int frame = 0; frame < 400; ++frame)
    {
        const double time = frame * 0.05;
        Manager().Update(time);
        ASSERT_EQ(&asset, Manager().UpdateTreeWind(state, local, kTreeBox, asset)) << frame;
    }
    EXPECT_EQ(nullptr, local) << "no spherical zone: the shared wind serves";
    EXPECT_NEAR(1.0f, asset.direction.x, 1e-4f);
    EXPECT_NEAR(2.0f, asset.strength, 1e-4f);
    EXPECT_EQ(1.0f, asset.shaderValues[kWindVector].w) << "strength + gust clamped to 1";

    ShaderPropertySheet sheet(kMemTest);
    InitTreeWindProperties(sheet, false);
    state.phase[9] = 0.25f;
    SetTreeWindProperties(sheet, false, &asset, state);
    EXPECT_EQ(1.0f, Enabled(sheet));
    EXPECT_EQ(0.25f, Value(sheet, "_ST_WindFrondRipple").x) << "the tree's own phase";
    EXPECT_EQ(asset.shaderValues[kWindFrondRipple].z, Value(sheet, "_ST_WindFrondRipple").z);
    Manager().RemoveSharedWind(asset);
}

TEST_F(TreeWindTest, ATreeInsideASphericalZoneHasItsOwnWindUntilItSettles)
{
    MakeZone(WindZone::kSpherical, 1.0f, Vector3f(10.0f, 2.0f, 4.0f)).m_Radius = 20.0f;
    const Vector3f push = SumWindZones(kTreeBox, WindZone::kSpherical);
    EXPECT_NEAR(1.0f, Magnitude(push), 1e-5f);
    EXPECT_GT(push.z, 0.9f) << "out from the zone towards the tree";
    const AABB farBox{Vector3f(100.0f, 0.0f, 100.0f), Vector3f(1.0f, 1.0f, 1.0f)};
    const Vector4f outside = ComputeWindZoneForce(*GetWindZoneList()[0], farBox, 0.0f);
    EXPECT_TRUE(outside.x == 0.0f && outside.y == 0.0f && outside.z == 0.0f && outside.w == 0.0f);

    SpeedTreeWind asset;
    Manager().AddSharedWind(asset);
    SpeedTreeLocalWind* local = nullptr;
    TreeWindState state;
    Manager().Update(0.0);
    SpeedTreeWind* wind = Manager().UpdateTreeWind(state, local, kTreeBox, asset);
    ASSERT_NE(nullptr, local);
    EXPECT_EQ(&local->wind, wind);
    EXPECT_EQ(1u, Manager().GetLocalWindCount());
    // The zone goes: the local wind eases back to rest and is released once it gets there.
    DestroyGameObjectHierarchy(*m_TerrainObjects.back());
    m_TerrainObjects.pop_back();
    m_TerrainObjectIDs.pop_back();
    int frame = 1;
    for (; frame < 1000 && local != nullptr; ++frame)
    {
        Manager().Update(frame * 0.1);
        Manager().UpdateTreeWind(state, local, kTreeBox, asset);
    }
    EXPECT_EQ(nullptr, local);
    EXPECT_GT(frame, 10) << "kept while it eased";
    EXPECT_EQ(0u, Manager().GetLocalWindCount());
    Manager().RemoveSharedWind(asset);
}
} // namespace
