/*
 * Checks how wind reaches a tree, from the zones in a scene to the values in its shader property
 * sheet. Zones are summed into a directional or spherical push; the manager moves its registered
 * shared winds in Update, and UpdateTreeWind then picks what a tree uses: the shared wind, a local
 * wind of its own near a spherical zone, or null when the air is still. SetTreeWindProperties
 * writes the result together with the tree's own phases. The manager is reached through a global
 * getter, so a test that adds a shared wind from its stack removes it before returning. The last
 * tests cover the serialized wind asset and the tree component that refers to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/SpeedTreeWindAsset.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/WindZone.h"
#include "Tools/Serialize/SerializeStream.h"
#include "Tools/Serialize/TreeWindWriter.h"

namespace
{
class TreeWindTest : public TerrainSceneTest
{
protected:
    // Places a zone whose pulse is zeroed, so its force stays steady and can be compared with
    // exact numbers. The yaw is in radians and turns the zone's forward axis from +z: a quarter
    // turn blows towards +x. The object is entered in both fixture lists, so a test that destroys
    // it early has to remove it from both.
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

// A missing property fails the test under its name and yields -1 in each component, so it cannot
// pass for a property that was found holding zeros.
Vector4f Value(const ShaderPropertySheet& sheet, const char* name)
{
    const int index = sheet.FindPropertyIndex(FastPropertyName(name), kShaderPropVector);
    EXPECT_GE(index, 0) << name;
    return index >= 0 ? sheet.GetVectorAt(index) : Vector4f(-1.0f, -1.0f, -1.0f, -1.0f);
}

// Looks the flag up as a float, unlike the vectors above. The -1 for a missing flag matches
// neither the 0 of still air nor the 1 of wind.
float Enabled(const ShaderPropertySheet& sheet)
{
    const int index = sheet.FindPropertyIndex(FastPropertyName("_WindEnabled"), kShaderPropFloat);
    EXPECT_GE(index, 0);
    return index >= 0 ? sheet.GetFloatAt(index) : -1.0f;
}

// Centre and half-size, so the box spans (9, 0, 9) to (11, 4, 11). The spherical zone test places
// its zone relative to this centre.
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
    // Row 2, column 3 of the matrix holds the z translation, which is 3 for a zone at (1, 2, 3).
    EXPECT_EQ(3.0f, sources[0].localToWorld.Get(2, 3));
}

TEST_F(TreeWindTest, WithoutZonesATreeHasNoWindAndItsSheetsHoldZeros)
{
    SpeedTreeWind asset;
    Manager().AddSharedWind(asset);
    Manager().Update(1.0);
    SpeedTreeLocalWind* local = nullptr;
    TreeWindState state;
    // A non-zero phase is planted so that the check below shows UpdateTreeWind clearing the state,
    // not merely leaving it untouched.
    state.phase[3] = 5.0f;
    EXPECT_EQ(nullptr, Manager().UpdateTreeWind(state, local, kTreeBox, asset));
    EXPECT_EQ(nullptr, local);
    EXPECT_EQ(0.0f, state.phase[3]) << "zeroed";
    // Both layouts are tried with a null wind. The billboard sheet has 4 properties and the full
    // one 16, and _ST_WindVector has to be in both for the lookup to succeed.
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
    // A flat curve gives rate 2 wherever it is read, so the expected phase does not depend on the
    // strength of 0.5 set below.
    wind.parameters.rateCurves[0].fill(2.0f);
    wind.gustEnabled = true;
    wind.parameters.gustChance = 0.0f;
    wind.SetDirectionAndStrength(Vector3f(0.0f, 0.0f, 1.0f), 0.5f);
    // With no earlier time to measure from, the start at 10 seconds must not count as a 10 second
    // step. Only the 200 steps of 0.1 that follow add up, giving 2 * 20 = 40.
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
    // A quarter turn carries +z onto +x, so a zone of force 2 gives (2, 0, 0).
    const Vector3f G = Manager().GetGlobalWind(0.5);
    EXPECT_NEAR(2.0f, G.x, 1e-5f);
    EXPECT_NEAR(0.0f, G.y, 1e-5f);
    EXPECT_NEAR(0.0f, G.z, 1e-5f);

    SpeedTreeWind asset;
    // Direction and target both start at +z, so the shared wind has to turn a full 90 degrees to
    // follow the zone.
    asset.direction = Vector3f(0.0f, 0.0f, 1.0f);
    asset.targetDirection = asset.direction;
    Manager().AddSharedWind(asset);
    SpeedTreeLocalWind* local = nullptr;
    TreeWindState state;
    // Runs from 0 to 19.95 seconds, long enough for direction and strength to settle within 1e-4.
    // Update comes before UpdateTreeWind in each frame, and the shared wind must be returned every
    // time, even while it is still turning.
    for (int frame = 0; frame < 400; ++frame)
    {
        const double time = frame * 0.05;
        Manager().Update(time);
        ASSERT_EQ(&asset, Manager().UpdateTreeWind(state, local, kTreeBox, asset)) << frame;
    }
    EXPECT_EQ(nullptr, local) << "no spherical zone: the shared wind serves";
    EXPECT_NEAR(1.0f, asset.direction.x, 1e-4f);
    EXPECT_NEAR(2.0f, asset.strength, 1e-4f);
    // The strength itself stays at 2; only the value handed to the shader is limited.
    EXPECT_EQ(1.0f, asset.shaderValues[kWindVector].w) << "strength + gust clamped to 1";

    ShaderPropertySheet sheet(kMemTest);
    InitTreeWindProperties(sheet, false);
    // This phase is set after the simulation so that it is recognisable in the sheet. The x
    // component of the frond ripple then comes from the tree's state, while z comes from the
    // shared wind, so trees can share a wind and still sway at their own phase.
    state.phase[9] = 0.25f;
    SetTreeWindProperties(sheet, false, &asset, state);
    EXPECT_EQ(1.0f, Enabled(sheet));
    EXPECT_EQ(0.25f, Value(sheet, "_ST_WindFrondRipple").x) << "the tree's own phase";
    EXPECT_EQ(asset.shaderValues[kWindFrondRipple].z, Value(sheet, "_ST_WindFrondRipple").z);
    Manager().RemoveSharedWind(asset);
}

TEST_F(TreeWindTest, ATreeInsideASphericalZoneHasItsOwnWindUntilItSettles)
{
    // The zone sits 6 units from the tree box's centre along z, well within its radius of 20. The
    // push therefore points to +z, and its length equals the zone's main force of 1.
    MakeZone(WindZone::kSpherical, 1.0f, Vector3f(10.0f, 2.0f, 4.0f)).m_Radius = 20.0f;
    const Vector3f push = SumWindZones(kTreeBox, WindZone::kSpherical);
    EXPECT_NEAR(1.0f, Magnitude(push), 1e-5f);
    EXPECT_GT(push.z, 0.9f) << "out from the zone towards the tree";
    // This box is about 132 units from the zone, far beyond the radius, so all four components of
    // the force must be zero.
    const AABB farBox{Vector3f(100.0f, 0.0f, 100.0f), Vector3f(1.0f, 1.0f, 1.0f)};
    const Vector4f outside = ComputeWindZoneForce(*GetWindZoneList()[0], farBox, 0.0f);
    EXPECT_TRUE(outside.x == 0.0f && outside.y == 0.0f && outside.z == 0.0f && outside.w == 0.0f);

    SpeedTreeWind asset;
    Manager().AddSharedWind(asset);
    SpeedTreeLocalWind* local = nullptr;
    TreeWindState state;
    Manager().Update(0.0);
    // The manager creates the local wind and hands it back through the reference argument. The
    // returned pointer is the wind inside it, not the shared asset.
    SpeedTreeWind* wind = Manager().UpdateTreeWind(state, local, kTreeBox, asset);
    ASSERT_NE(nullptr, local);
    EXPECT_EQ(&local->wind, wind);
    EXPECT_EQ(1u, Manager().GetLocalWindCount());
    // The zone goes: the local wind eases back to rest and is released once it gets there.
    DestroyGameObjectHierarchy(*m_TerrainObjects.back());
    // The zone was the last object added, so popping both lists keeps the fixture from dealing
    // with an object that is already destroyed.
    m_TerrainObjects.pop_back();
    m_TerrainObjectIDs.pop_back();
    int frame = 1;
    // UpdateTreeWind sets local to null when it releases the wind, which ends the loop. The limit
    // of 1000 frames stops a wind that never settles from hanging the test. A final frame above 10
    // means at least 10 updates, or one second, passed before the release.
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
// The tools' wind asset reads back with every parameter in both byte orders; awake, its running wind is the one
// its trees share, and once destroyed the manager no longer hands it out. Data of another length keeps the
// defaults rather than reading past its end.
TEST_F(TreeWindTest, AWrittenWindAssetReadsBackAndSharesItsWindWhileItLives)
{
    SpeedTreeWindAssetRecord record;
    record.name = "Oak wind";
    // The changed fields are spread over the parameters, including the last rate curve entries
    // used here, an option byte and the reserved value, and each differs from its neighbours so a
    // shifted read would show.
    record.parameters.gustChance = 12.5f;
    record.parameters.rateCurves[9][3] = 0.75f;
    record.parameters.frondW = 3.0f;
    record.parameters.options[9] = 1;
    record.parameters.reserved = -2.0f;
    // The zone blows during both passes below. UpdateTreeWind would also return null in still air,
    // so this wind is what ties the null for the stranger to the empty shared list.
    MakeZone(WindZone::kDirectional, 2.0f, Vector3f(0.0f, 0.0f, 0.0f), 1.5707964f);

    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteSpeedTreeWindAsset(record, bigEndian, bytes);
        auto& asset = *static_cast<SpeedTreeWindAsset*>(
            Object::Produce(&TypeOf::SpeedTreeWindAsset, 0, kMemTest, kCreateObjectDefault));
        if (bigEndian)
            ReadSwappedObjectBytes(asset, bytes);
        else
            ReadObjectBytes(asset, bytes);
        // The bytes are compared in the unswapped order only, which is the order WriteObjectBytes
        // produces.
        if (!bigEndian)
        {
            const dynamic_array<uint8_t> own = WriteObjectBytes(asset);
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), std::vector<uint8_t>(own.begin(), own.end()));
        }
        asset.AwakeFromLoad(kDefaultAwakeFromLoad);
        asset.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(1u, Manager().GetSharedWindCount()) << "a second awake shares the wind once";
        EXPECT_STREQ("Oak wind", asset.GetName());
        const SpeedTreeWindParameters& read = asset.GetWind().parameters;
        EXPECT_EQ(12.5f, read.gustChance);
        EXPECT_EQ(0.75f, read.rateCurves[9][3]);
        EXPECT_EQ(3.0f, read.frondW);
        EXPECT_EQ(1, read.options[9]);
        EXPECT_EQ(-2.0f, read.reserved);
        // The record never sets this field, so 20 is its default value and must survive the round
        // trip too.
        EXPECT_EQ(20.0f, read.leaf[1].twitchScale);

        SpeedTreeLocalWind* local = nullptr;
        TreeWindState state;
        Manager().Update(1.0);
        EXPECT_EQ(&asset.GetWind(), Manager().UpdateTreeWind(state, local, kTreeBox, asset.GetWind()));
        DestroyAndFreeObject(&asset);
        // This wind was never added to the manager, so it can only get a null answer once the
        // asset's own wind has left the list.
        SpeedTreeWind stranger;
        EXPECT_EQ(nullptr, Manager().UpdateTreeWind(state, local, kTreeBox, stranger)) << "no shared wind left";
        EXPECT_EQ(0u, Manager().GetSharedWindCount());
        Manager().Update(2.0); // walks the shared list: nothing of the destroyed asset may be left in it
    }

    dynamic_array<uint8_t> cut(kMemTest);
    SpeedTreeWindAssetRecord plain;
    plain.name = "Cut";
    SerializeStream stream(false, cut);
    stream.String(plain.name);
    // Declares an array of three floats and follows it with only two option bytes. The value 99
    // differs from the default of 5 for strengthChangeTime, so a partial copy reaching that field
    // would be noticed.
    stream.Int(3);
    for (int i = 0; i < 3; ++i)
        stream.Float(99.0f);
    stream.Bytes(plain.parameters.options, 2);
    auto& shortAsset = *static_cast<SpeedTreeWindAsset*>(
        Object::Produce(&TypeOf::SpeedTreeWindAsset, 0, kMemTest, kCreateObjectDefault));
    ReadObjectBytes(shortAsset, cut);
    shortAsset.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(5.0f, shortAsset.GetWind().parameters.strengthChangeTime);
    // Waking the asset shared its wind, so it has to be destroyed here to take that wind out of
    // the manager's list again.
    DestroyAndFreeObject(&shortAsset);
}

// A tree component names its wind asset by reference; the tools write it in the form the component reads.
TEST_F(TreeWindTest, ATreeComponentResolvesTheWindAssetItNames)
{
    auto& asset = *static_cast<SpeedTreeWindAsset*>(
        Object::Produce(&TypeOf::SpeedTreeWindAsset, 0, kMemTest, kCreateObjectDefault));
    GameObject& gameObject = CreateGameObject("Tree", {"Transform", "Tree"});
    m_TerrainObjects.push_back(&gameObject);
    m_TerrainObjectIDs.push_back(gameObject.GetInstanceID());
    auto& tree = *static_cast<Tree*>(gameObject.QueryComponentByType(&TypeOf::Tree));
    // A new component names no asset, and that must resolve to null without failing.
    EXPECT_EQ(nullptr, tree.ResolveWindAsset());
    tree.SetWindAsset(asset.GetInstanceID());
    EXPECT_EQ(&asset, tree.ResolveWindAsset());

    dynamic_array<uint8_t> written(kMemTest);
    WriteTree(TreeRecord{{0, 0}, {0, 0}}, false, written);
    // Clearing the ID puts the component in the state the record describes, with {0, 0} as its
    // wind reference, so the two outputs can be compared.
    tree.SetWindAsset(0);
    const dynamic_array<uint8_t> own = WriteObjectBytes(tree);
    // The game object's reference (file ID and path ID) comes first; an unwritten link only there.
    constexpr size_t kReference = 12;
    // Two references of 12 bytes make 24. The first is left out of the comparison because the
    // component belongs to a real game object while the record holds {0, 0} there.
    ASSERT_EQ(2 * kReference, written.size());
    ASSERT_EQ(written.size(), own.size());
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + kReference, written.end()),
              std::vector<uint8_t>(own.begin() + kReference, own.end()));
    DestroyAndFreeObject(&asset);
    EXPECT_EQ(nullptr, tree.ResolveWindAsset());
}
} // namespace
