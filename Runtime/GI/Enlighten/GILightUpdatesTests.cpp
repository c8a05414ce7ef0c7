/*
 * Checks the light hashes and the falloff table directly, and the posting of lights through
 * EnlightenRuntimeManager::UpdateLights. The fixture tests change a light, call UpdateLights, then
 * compare two counts: the states the manager has recorded and the lights the kit holds. The counts
 * can differ on purpose, since a recorded light may not be posted and two recorded lights may
 * share one identifier.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GILightUpdates.h"
#include "Runtime/GI/Enlighten/GITestSupport.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"

namespace
{
// Lights of the light manager and a runtime manager whose update manager runs (made by a load of nothing).
class GILightUpdatesTest : public LightTestBase
{
protected:
    void SetUp() override
    {
        LightTestBase::SetUp();
        m_Manager.LoadGIData("");
        // KitLights and several tests use the update manager without a null check, so a missing
        // one has to stop the test here.
        ASSERT_NE(nullptr, m_Manager.GetUpdateManager());
    }
    void TearDown() override
    {
        m_Manager.Shutdown();
        LightTestBase::TearDown();
    }

    // The lights the kit holds once every posted command has run.
    size_t KitLights()
    {
        // Posted commands run later, so the count means nothing until the queue has been flushed
        // and waited for.
        m_Manager.GetUpdateManager()->FlushAndWait();
        return m_Manager.GetUpdateManager()->GetLightCount();
    }

    // Declared before the manager so that the hooks are installed before it is constructed and
    // removed only after it is destroyed.
    gi_test::KitHooks m_Hooks;
    EnlightenRuntimeManager m_Manager;
};

TEST_F(GILightUpdatesTest, AMoveBelowAThousandthPostsNothingAndALargerOneReplacesTheLight)
{
    Light& light = MakeLight("point", kLightPoint, Vector3f(1.0f, 2.0f, 3.0f));
    m_Manager.UpdateLights();
    ASSERT_EQ(1u, m_Manager.GetLightStates().size());
    EXPECT_EQ(1u, KitLights());
    const Hash128 first = m_Manager.GetLightStates()[0].state;

    // 1.0002 × 1000 + 0.5 truncates to the same 1000.
    Place(light, Vector3f(1.0002f, 2.0f, 3.0f), Vector3f(0.0f, 0.0f, 1.0f));
    // The KitLights call above has already drained the queue, so this count is settled and any
    // increase would come from the next UpdateLights.
    const uint64_t commands = m_Manager.GetUpdateManager()->GetCounters().commandsExecuted;
    m_Manager.UpdateLights();
    EXPECT_EQ(first.ToString(), m_Manager.GetLightStates()[0].state.ToString());
    // Called for its flush alone: without it a wrongly posted command could still be waiting and
    // the counter would look unchanged.
    KitLights();
    EXPECT_EQ(commands, m_Manager.GetUpdateManager()->GetCounters().commandsExecuted);

    // 1.002 × 1000 + 0.5 truncates to 1002 instead of 1000, so the matrix hash and with it the
    // identifier change.
    Place(light, Vector3f(1.002f, 2.0f, 3.0f), Vector3f(0.0f, 0.0f, 1.0f));
    m_Manager.UpdateLights();
    ASSERT_EQ(1u, m_Manager.GetLightStates().size());
    EXPECT_NE(first.ToString(), m_Manager.GetLightStates()[0].state.ToString());
    EXPECT_EQ(1u, KitLights()); // the old identifier removed, the new one added
}

TEST_F(GILightUpdatesTest, ADirectionalLightsPositionNeverChangesItsHash)
{
    Light& light = MakeLight("sun", kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
    const Hash128 before = HashLightState(light);
    Place(light, Vector3f(500.0f, -20.0f, 7.0f), Vector3f(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(before.ToString(), HashLightState(light).ToString());
    // Same position, new direction: the rotation part of the matrix still counts for a directional
    // light.
    Place(light, Vector3f(500.0f, -20.0f, 7.0f), Vector3f(1.0f, -1.0f, 0.0f));
    EXPECT_NE(before.ToString(), HashLightState(light).ToString());
}

TEST_F(GILightUpdatesTest, ABounceIntensityOfZeroIsRecordedNotPostedUntilItIsRaised)
{
    Light& light = MakeLight("spot", kLightSpot);
    light.SetBounceIntensity(0.0f);
    m_Manager.UpdateLights();
    EXPECT_EQ(1u, m_Manager.GetLightStates().size());
    EXPECT_EQ(0u, KitLights());
    // Bounce intensity is part of the state hash, so raising it makes a new entry to post. Were it
    // left out of the hash, the recorded state would look unchanged and the light would never
    // reach the kit.
    light.SetBounceIntensity(1.0f);
    m_Manager.UpdateLights();
    EXPECT_EQ(1u, m_Manager.GetLightStates().size());
    EXPECT_EQ(1u, KitLights());
}

TEST_F(GILightUpdatesTest, AreaAndBakedLightsAreNeverPostedAndAGoneLightIsRemoved)
{
    // An area light counts as baked whatever its own lightmapping setting says, so this one is
    // left at its default.
    MakeLight("area", kLightArea);
    Light& baked = MakeLight("baked", kLightPoint);
    baked.GetLightData().m_Lightmapping = 2;
    Light& mixed = MakeLight("mixed", kLightPoint);
    mixed.GetLightData().m_Lightmapping = 1;
    m_Manager.UpdateLights();
    EXPECT_EQ(0u, m_Manager.GetLightStates().size());
    EXPECT_EQ(0u, KitLights());

    Light& realtime = MakeLight("realtime", kLightPoint);
    m_Manager.UpdateLights();
    EXPECT_EQ(1u, KitLights());
    // The lightmapping mode is not hashed, so the light's hash stays as it was; the entry has to
    // go because the light no longer qualifies as realtime.
    realtime.GetLightData().m_Lightmapping = 2;
    m_Manager.UpdateLights();
    EXPECT_EQ(0u, m_Manager.GetLightStates().size());
    EXPECT_EQ(0u, KitLights());
}

TEST_F(GILightUpdatesTest, TwoLightsAlikeShareOneKitLightThatStaysWhileEitherIsOn)
{
    // Same type, place and values: one state hash, so one identifier in the kit.
    Light& first = MakeLight("first", kLightPoint, Vector3f(1.0f, 2.0f, 3.0f));
    Light& second = MakeLight("second", kLightPoint, Vector3f(1.0f, 2.0f, 3.0f));
    m_Manager.UpdateLights();
    // The instance IDs differ, so both entries survive the dropping of duplicates although their
    // hashes are equal.
    ASSERT_EQ(2u, m_Manager.GetLightStates().size());
    EXPECT_EQ(1u, KitLights());

    // Only one of the two entries goes. Removing the kit's light by its hash at this point would
    // also darken the second light, which uses the same identifier.
    first.SetEnabled(false);
    m_Manager.UpdateLights();
    EXPECT_EQ(1u, m_Manager.GetLightStates().size());
    EXPECT_EQ(1u, KitLights()); // the second still lights the scene

    first.SetEnabled(true);
    // Moving the second light parts the hashes, so the shared kit light becomes two.
    Place(second, Vector3f(4.0f, 2.0f, 3.0f), Vector3f(0.0f, 0.0f, 1.0f));
    m_Manager.UpdateLights();
    EXPECT_EQ(2u, KitLights());

    first.SetEnabled(false);
    second.SetEnabled(false);
    m_Manager.UpdateLights();
    EXPECT_EQ(0u, m_Manager.GetLightStates().size());
    EXPECT_EQ(0u, KitLights());
}

TEST(GILightFalloff, EndsAtZeroAndOneAroundTheAttenuationCurve)
{
    float table[16];
    FillLightFalloffTable(table);
    EXPECT_EQ(0.0f, table[0]);
    EXPECT_EQ(0.0f, table[1]);
    EXPECT_EQ(1.0f, table[15]);
    // Starts at 3 because slot 2 is the first computed one and each slot is compared with the one
    // before; the steps to and from the fixed ends are not compared.
    for (int i = 3; i < 15; ++i)
        EXPECT_GT(table[i], table[i - 1]) << i; // points fall, attenuation rises
}

TEST(GILightHashes, QuantisationRoundsToThousandths)
{
    // All other elements are zero in both matrices, so element 5 alone decides whether the hashes
    // match.
    float a[16] = {};
    float b[16] = {};
    b[5] = 0.0004f; // trunc(0.4 + 0.5) = 0
    EXPECT_EQ(HashMatrixQuantized(a).ToString(), HashMatrixQuantized(b).ToString());
    b[5] = 0.0005f; // trunc(1.0) = 1
    EXPECT_NE(HashMatrixQuantized(a).ToString(), HashMatrixQuantized(b).ToString());
}
} // namespace
