/*
 * Checks the manager from a group's levels to the masks and fades a camera reads, then the global
 * registry and the shader fade value. Most tests add a group to the fixture's own manager, inspect
 * its record, and cull with a camera placed so that the compared distance is easy to work out by
 * hand. Animated fades depend on earlier culls, so in those tests the order and number of Cull
 * calls are part of what is checked.
 */
#include <bit>
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/LODGroupManager.h"
#include "Testing/LogCapture.h"

namespace
{
std::vector<LOD> MakeLevels(std::initializer_list<float> heights, float width = 0.0f)
{
    std::vector<LOD> lods;
    for (float height : heights)
    {
        LOD lod;
        lod.screenRelativeHeight = height;
        lod.fadeTransitionWidth = width;
        lods.push_back(std::move(lod));
    }
    return lods;
}

SceneCullingParameters PerspectiveAt(float distance, float fieldOfView = 60.0f)
{
    SceneCullingParameters parameters;
    parameters.isOrthographic = 0;
    parameters.fieldOfView = fieldOfView;
    // The fixture adds its groups at the origin, so the length of this offset is exactly the
    // distance the manager measures.
    parameters.lodPosition = Vector3f(0.0f, 0.0f, -distance);
    return parameters;
}

// An orthographic camera compares 2 x size / bias with the switch distances, wherever it stands.
SceneCullingParameters OrthographicWithValue(float value)
{
    SceneCullingParameters parameters;
    parameters.isOrthographic = 1;
    // Halving cancels the factor of 2, so at bias 1 the compared distance is `value` itself,
    // whatever the group's position.
    parameters.orthoSize = value * 0.5f;
    return parameters;
}

class LODGroupManagerTest : public ::testing::Test
{
protected:
    uint32_t Add(LODGroup& group, float size) { return manager.AddLODGroup(group, Vector3f::zero, size); }
    // One update per call: each is a new frame, 1/8 second after the last.
    LODCameraArrays Cull(const SceneCullingParameters& parameters, float delta = 0.125f)
    {
        // The clock must move before the cull, or the manager would return the old arrays. A delta
        // of 0.125 over the fade duration of 0.5 is a step of exactly 0.25, which floats hold
        // without rounding.
        now += delta;
        return manager.CalculateLODs(parameters, 7, now, delta);
    }

    LODGroupManager manager;
    double now = 10.0;
};
} // namespace

TEST_F(LODGroupManagerTest, PerspectiveSwitchDistancesFollowSizeHeightAndBias)
{
    LODGroup group(100, nullptr);
    group.SetLODs(MakeLevels({0.5f, 0.1f}));
    const uint32_t index = Add(group, 10.0f);
    // The first group gets index 1 because the constructor has already filled slot 0, which is
    // also why the arrays below have a count of 2.
    ASSERT_EQ(1u, index);
    EXPECT_FLOAT_EQ(20.0f, manager.GetRecord(index).distances[0]);
    EXPECT_FLOAT_EQ(100.0f, manager.GetRecord(index).distances[1]);
    EXPECT_FLOAT_EQ(100.0f, manager.GetRecord(index).cullingDistance);

    // Field of view 60: the value compared is 2 tan(30 degrees) x distance / bias, 1.1547 x distance at bias 1.
    struct Case
    {
        float bias;
        float distance;
        uint8_t mask;
    };
    const Case cases[] = {
        {1.0f, 10.0f, 0b01},  {1.0f, 50.0f, 0b10}, {1.0f, 100.0f, 0},
        {1.0f, 17.0f, 0b01},  {1.0f, 17.5f, 0b10}, // the switch at 20 / 1.1547 = 17.32
        {2.0f, 34.0f, 0b01},  {2.0f, 35.0f, 0b10}, // a bias of 2 doubles it
        {2.0f, 173.0f, 0b10}, {2.0f, 174.0f, 0},
    };
    for (const Case& c : cases)
    {
        manager.SetLODBias(c.bias);
        const LODCameraArrays arrays = Cull(PerspectiveAt(c.distance));
        ASSERT_EQ(2, arrays.count);
        EXPECT_EQ(c.mask, arrays.masks[index]) << "bias " << c.bias << " distance " << c.distance;
        EXPECT_EQ(0.0f, arrays.fades[index]);
    }
}

TEST_F(LODGroupManagerTest, MaximumLevelSkipsTheFinerLevels)
{
    LODGroup group(100, nullptr);
    group.SetLODs(MakeLevels({0.5f, 0.1f}));
    const uint32_t index = Add(group, 10.0f);
    manager.SetMaximumLODLevel(1);
    // The compared value is about 1.15, well inside level 0's distance of 20, but the search
    // starts at level 1, whose distance of 100 also exceeds it.
    EXPECT_EQ(0b10, Cull(PerspectiveAt(1.0f)).masks[index]);
    EXPECT_EQ(0, Cull(PerspectiveAt(100.0f)).masks[index]);
    manager.SetMaximumLODLevel(2); // at or beyond the level count: nothing is shown
    EXPECT_EQ(0, Cull(PerspectiveAt(1.0f)).masks[index]);
}

TEST_F(LODGroupManagerTest, CrossFadeWidthBlendsIntoTheNextLevel)
{
    LODGroup group(100, nullptr);
    group.SetFadeMode(kLODFadeCrossFade);
    group.SetLODs(MakeLevels({0.5f, 0.25f}, 0.5f));
    const uint32_t index = Add(group, 1.0f);
    const LODGroupCullRecord& record = manager.GetRecord(index);
    // Level 1's fade width is measured towards level 0's height: 0.25 + 0.5 x (0.5 - 0.25) =
    // 0.375, so the blend covers the last 1.3333 before distance 4.
    EXPECT_FLOAT_EQ(4.0f, record.distances[1]);
    EXPECT_NEAR(4.0f - 1.0f / 0.375f, record.fadeParameters[1], 1e-5f);
    // Level 0: 2 - 1 / (0.5 + 0.5 x 0.5) = 0.6667.
    EXPECT_NEAR(2.0f - 1.0f / 0.75f, record.fadeParameters[0], 1e-5f);

    struct Case
    {
        float value;
        uint8_t mask;
        float fade;
    };
    // The fade is the remaining distance over the fade width: at 3.5 it is 0.5 / 1.3333 = 0.375.
    // At 2.5 the remaining 1.5 is more than 1.3333, so level 1 stands alone.
    const Case cases[] = {
        {3.5f, 0b110, 0.375f}, // level 1 and the beyond bit
        {2.5f, 0b010, 0.0f},   // outside the band's fade width
        {1.5f, 0b011, 0.75f},  // level 0 fading into level 1
        {4.0f, 0, 0.0f},       // at the culling distance: beyond every level
    };
    for (const Case& c : cases)
    {
        const LODCameraArrays arrays = Cull(OrthographicWithValue(c.value));
        EXPECT_EQ(c.mask, arrays.masks[index]) << c.value;
        EXPECT_NEAR(c.fade, arrays.fades[index], 1e-5f) << c.value;
    }
}

TEST_F(LODGroupManagerTest, PositionInBandFadesEveryLevelButTheLast)
{
    LODGroup group(100, nullptr);
    group.SetFadeMode(kLODFadePositionInBand);
    group.SetLODs(MakeLevels({0.5f, 0.25f}));
    const uint32_t index = Add(group, 1.0f);
    // Compared as bits because the pattern is -0.0f: a float comparison could not tell it from the
    // plain 0 expected for the last level.
    EXPECT_EQ(kLODFadePositionInBandPattern, std::bit_cast<uint32_t>(manager.GetRecord(index).fadeParameters[0]));
    EXPECT_EQ(0u, std::bit_cast<uint32_t>(manager.GetRecord(index).fadeParameters[1]));
    // Level 0's band runs from the size (1) to its switch distance (2).
    const LODCameraArrays arrays = Cull(OrthographicWithValue(1.25f));
    // Only one bit is set even though the fade is not 0: in this mode the fade is a position,
    // (1.25 - 1) / (2 - 1), and not a blend of two levels.
    EXPECT_EQ(0b01, arrays.masks[index]);
    EXPECT_FLOAT_EQ(0.25f, arrays.fades[index]);
}

TEST_F(LODGroupManagerTest, SizeZeroHasNoFadeParameters)
{
    LODGroup group(100, nullptr);
    group.SetFadeMode(kLODFadeCrossFade);
    group.SetLODs(MakeLevels({0.5f, 0.25f}, 0.5f));
    // The same mode and widths give positive fade parameters at size 1 in the cross-fade test, so
    // the zeros here come from the size alone.
    const LODGroupCullRecord& record = manager.GetRecord(Add(group, 0.0f));
    EXPECT_EQ(0u, std::bit_cast<uint32_t>(record.fadeParameters[0]));
    EXPECT_EQ(0u, std::bit_cast<uint32_t>(record.fadeParameters[1]));
}

TEST_F(LODGroupManagerTest, AnimatedCrossFadeRisesOverTheFadeDuration)
{
    LODGroup group(100, nullptr);
    group.SetFadeMode(kLODFadeCrossFade);
    group.SetAnimateCrossFading(true);
    group.SetLODs(MakeLevels({0.5f, 0.25f}));
    const uint32_t index = Add(group, 1.0f);
    EXPECT_EQ(kLODFadeAnimatedFromCoarserPattern, std::bit_cast<uint32_t>(manager.GetRecord(index).fadeParameters[0]));
    EXPECT_EQ(kLODFadeAnimatedBothPattern, std::bit_cast<uint32_t>(manager.GetRecord(index).fadeParameters[1]));

    // The camera is new and its mask is 0, which no animated step continues from, so level 1
    // appears without a fade.
    EXPECT_EQ(0b10, Cull(OrthographicWithValue(3.0f)).masks[index]);
    // Closer: both levels, the fade rising by 0.125 / 0.5 per update until level 0 stands alone.
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f};
    // The first of these culls only opens the blend at 0, and the next three add 0.25 each. The
    // fifth, below, reaches 1 and drops the coarser bit.
    for (float fade : expected)
    {
        const LODCameraArrays arrays = Cull(OrthographicWithValue(1.5f));
        EXPECT_EQ(0b11, arrays.masks[index]);
        EXPECT_FLOAT_EQ(fade, arrays.fades[index]);
    }
    LODCameraArrays arrays = Cull(OrthographicWithValue(1.5f));
    EXPECT_EQ(0b01, arrays.masks[index]) << "after half a second";
    EXPECT_EQ(0.0f, arrays.fades[index]);

    // Back out: level 1 fades in from the finer level, starting at 1 and falling.
    arrays = Cull(OrthographicWithValue(3.0f));
    EXPECT_EQ(0b11, arrays.masks[index]);
    EXPECT_EQ(1.0f, arrays.fades[index]);
    arrays = Cull(OrthographicWithValue(3.0f));
    EXPECT_FLOAT_EQ(0.75f, arrays.fades[index]);

    // Beyond every level, an animated last level fades out with the beyond bit.
    for (int i = 0; i < 4; ++i)
        Cull(OrthographicWithValue(3.0f));
    // The four culls before this take the fade from 0.75 down to 0 in three steps, and the last
    // one leaves level 1 alone. The fade-out can only start from that mask.
    arrays = Cull(OrthographicWithValue(5.0f));
    EXPECT_EQ(0b110, arrays.masks[index]);
    EXPECT_EQ(1.0f, arrays.fades[index]);
    // A zero step settles at once.
    arrays = manager.CalculateLODs(OrthographicWithValue(5.0f), 7, now + 0.01, 0.0f);
    // The clock moved by 10 milliseconds, so this call does update. With a step of 0 no fade can
    // advance, and only the beyond bit is left.
    EXPECT_EQ(0b100, arrays.masks[index]);
}

TEST_F(LODGroupManagerTest, RepeatedCullsWithinAMillisecondDoNotAdvanceFades)
{
    LODGroup group(100, nullptr);
    group.SetFadeMode(kLODFadeCrossFade);
    group.SetAnimateCrossFading(true);
    group.SetLODs(MakeLevels({0.5f, 0.25f}));
    const uint32_t index = Add(group, 1.0f);
    Cull(OrthographicWithValue(3.0f));
    Cull(OrthographicWithValue(1.5f));
    Cull(OrthographicWithValue(1.5f));
    // Three culls came before: one settles on level 1, one opens the blend at 0 and one raises it
    // to 0.25. The same time gives the same fade.
    ASSERT_FLOAT_EQ(0.25f, manager.CalculateLODs(OrthographicWithValue(1.5f), 7, now, 0.125f).fades[index]);
    EXPECT_FLOAT_EQ(0.25f, manager.CalculateLODs(OrthographicWithValue(1.5f), 7, now + 0.0005, 0.125f).fades[index]);
    // Skipped culls do not store their time, so the 2 milliseconds count from the last real
    // update, and the fade rises by a single step.
    EXPECT_FLOAT_EQ(0.5f, manager.CalculateLODs(OrthographicWithValue(1.5f), 7, now + 0.002, 0.125f).fades[index]);
}

// A camera's first cull selects its levels whatever the time: the clock since start-up may read 0 then.
TEST_F(LODGroupManagerTest, ACamerasFirstCullSelectsItsLevelsEvenAtTimeZero)
{
    LODGroup group(100, nullptr);
    group.SetLODs(MakeLevels({0.5f, 0.25f}));
    const uint32_t index = Add(group, 1.0f);
    for (const double first : {0.0, 0.0005})
    {
        // Each round needs a camera without a state, since an existing one would remember the
        // earlier time. In the first round there is nothing to remove and the call has no effect.
        manager.RemoveCamera(7);
        EXPECT_EQ(0b10, manager.CalculateLODs(OrthographicWithValue(3.0f), 7, first, 0.0f).masks[index]) << first;
        // A fresh selection at 1.5 would give 0b01, because level 0 reaches to 2; the old 0b10
        // shows that nothing was recalculated.
        EXPECT_EQ(0b10, manager.CalculateLODs(OrthographicWithValue(1.5f), 7, first, 0.0f).masks[index])
            << "a second cull within the millisecond keeps the first's levels";
    }
}

TEST_F(LODGroupManagerTest, EightAnimatedLevelsWarnOnEveryUpdateAndFadeStatically)
{
    LODGroup group(4242, nullptr);
    group.SetFadeMode(kLODFadeCrossFade);
    group.SetAnimateCrossFading(true);
    group.SetLODs(MakeLevels({0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f}, 0.5f));
    // Must exist before the group is added, because AddLODGroup logs the warning through
    // UpdateLODGroup.
    LogCapture log;
    const std::string warning = "Animated Cross-fading is disabled for LODGroups with 8 LODs.";
    const uint32_t index = Add(group, 1.0f);
    ASSERT_EQ(1u, log.CountOf(warning));
    EXPECT_EQ(4242, log.Messages()[0].instanceID);
    manager.UpdateLODGroup(index, group, Vector3f::zero, 1.0f);
    EXPECT_EQ(2u, log.CountOf(warning));
    // The animated markers are negative as floats, so a value above 0 can only be a width. Here it
    // is 1 / 0.6 - 1 / 0.65, about 0.128.
    EXPECT_GT(manager.GetRecord(index).fadeParameters[3], 0.0f) << "a fade width, not an animated marker";

    group.SetLODs(MakeLevels({0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f})); // a ninth is dropped
    EXPECT_EQ(8, group.GetLODCount());
}

TEST_F(LODGroupManagerTest, CameraStatesGrowWithGroupsAndGoWhenStaleOrRemoved)
{
    LODGroup first(1, nullptr);
    first.SetLODs(MakeLevels({0.5f}));
    Add(first, 1.0f);
    Cull(OrthographicWithValue(1.0f));
    // Gives camera 8 the same update time as camera 7. Only camera 7 is culled at a later time
    // below, which sets their ages apart.
    manager.CalculateLODs(OrthographicWithValue(1.0f), 8, now, 0.0f);
    EXPECT_EQ(2, manager.GetCameraStateCount());
    LODGroup second(2, nullptr);
    second.SetLODs(MakeLevels({0.5f}));
    const uint32_t index = Add(second, 1.0f);
    // The new group shows nothing to a camera until its next update.
    const LODCameraArrays before = manager.CalculateLODs(OrthographicWithValue(1.0f), 7, now, 0.0f);
    ASSERT_EQ(3, before.count);
    EXPECT_EQ(0, before.masks[index]);
    EXPECT_EQ(0b1, Cull(OrthographicWithValue(1.0f)).masks[index]);

    // Camera 8 is now 0.425 s old and camera 7 is 0.3 s old, so both are within the fade duration
    // of 0.5 s.
    manager.RemoveStaleCameras(now + 0.3); // camera 8 was updated 0.125 s before camera 7
    EXPECT_EQ(2, manager.GetCameraStateCount());
    // Now camera 8 is 0.575 s old and is dropped, while camera 7, at 0.45 s, stays.
    manager.RemoveStaleCameras(now + 0.45);
    EXPECT_EQ(1, manager.GetCameraStateCount());
    manager.RemoveCamera(7);
    EXPECT_EQ(0, manager.GetCameraStateCount());

    // Only the placeholder record remains, and the camera state made by the next cull is sized to
    // match it.
    manager.Clear();
    EXPECT_EQ(1, manager.GetRecordCount());
    EXPECT_EQ(1, Cull(OrthographicWithValue(1.0f)).count);
}

TEST_F(LODGroupManagerTest, ForcedMaskOverridesTheSelection)
{
    LODGroup group(1, nullptr);
    group.SetLODs(MakeLevels({0.5f, 0.25f}));
    const uint32_t index = Add(group, 1.0f);
    manager.SetForcedLODMask(index, 0b10);
    // Without the forced mask, a distance of 0.5 would select level 0, which reaches to 2.
    EXPECT_EQ(0b10, Cull(OrthographicWithValue(0.5f)).masks[index]);
}

TEST(LODGroupManagers, RegisterInTheGlobalListAndLeaveIt)
{
    LODGroupManager* global = &GetLODGroupManager();
    EXPECT_EQ(0u, global->GetRegistryIndex());
    {
        // A new manager is appended at the end of the list, so its index is the list's size minus
        // one for as long as it is the newest.
        LODGroupManager other;
        EXPECT_EQ(other.GetRegistryIndex() + 1, LODGroupManager::GetRegisteredManagers().size());
        EXPECT_EQ(&other, LODGroupManager::GetRegisteredManagers()[other.GetRegistryIndex()]);
        dynamic_array<LODGroupManager*> managers(kMemTempAlloc);
        LODGroupManager::FillCullingManagers(managers, false);
        ASSERT_EQ(LODGroupManager::GetRegisteredManagers().size(), managers.size());
        EXPECT_EQ(global, managers[0]);
        EXPECT_EQ(nullptr, managers[other.GetRegistryIndex()]) << "terrains would fill their own";
    }
    // Leaving the block destroyed `other`, whose null entry was the last in the list and was
    // therefore trimmed. This count holds only while no other manager is alive.
    EXPECT_EQ(1u, LODGroupManager::GetRegisteredManagers().size());
}

TEST(LODFade, ShaderValueOfARendererInTheActiveLevels)
{
    struct Case
    {
        uint32_t active;
        uint32_t renderer;
        float fade;
        float expected;
    };
    // In the two-level cases `fade` belongs to the finer level: with 0b10 active, a renderer in
    // 0b11 gets 1 - 0.3 = 0.7. Values close to 0, 0.5 or 1 are pushed just off them, on the side
    // they came from.
    const Case cases[] = {
        {0b01, 0b11, 0.3f, 0.3f},      {0b10, 0b11, 0.3f, 0.7f},          {0b01, 0b11, 0.50005f, 0.5001f},
        {0b01, 0b11, 0.00001f, 1e-4f}, {0b01, 0b11, 0.4999999f, 0.4999f}, {0b01, 0b11, 0.99999f, 0.9999f},
        {0b11, 0b01, 0.3f, -0.3f},     {0b11, 0b01, -0.2f, 0.0f},  // one level: min(-f, 0)
        {0b11, 0b11, 0.3f, 0.0f},      {0b111, 0b111, 0.3f, 0.0f}, // all shown, or three levels
        {0b100, 0b110, 0.3f, 0.7f},    {0b010, 0b110, 0.3f, 0.3f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, CalculateLODFade(c.active, c.renderer, c.fade))
            << c.active << " " << c.renderer << " " << c.fade;
}
