/*
 * Checks the motion sensor code at two levels. The ContentOrientation tests call the remapping
 * functions directly with hand-worked vectors and quaternions. The MotionSensorsTest cases go
 * through StartSensors, UpdateMotionSensors and StopSensors, with simulated hardware and samples
 * delivered by hand to the manager. Results are read back from the global sensor input state,
 * which is why the tests reset it around their work.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Platform/SensorInput.h"
#include "Runtime/Platform/ShellPaths.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Platform/TouchTable.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Shims/OS/MotionManager.h"

namespace
{
TEST(ContentOrientation, PlanarReadingsFollowTheOrientation)
{
    struct Case
    {
        int orientation;
        Vector3f expected;
    };
    // The reading is (1, 0, 0.5) in each case, so a turn shows in x and y while z must stay 0.5.
    // Orientation 0 covers the default branch.
    const Case cases[] = {
        {1, {1, 0, 0.5f}}, {2, {-1, 0, 0.5f}}, {3, {0, 1, 0.5f}}, {4, {0, -1, 0.5f}}, {0, {1, 0, 0.5f}},
    };
    for (const Case& c : cases)
    {
        const Vector3f r = RemapToContentOrientation(Vector3f(1, 0, 0.5f), c.orientation);
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.orientation;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.orientation;
        EXPECT_FLOAT_EQ(r.z, c.expected.z) << c.orientation;
    }
}

TEST(ContentOrientation, AttitudeIsRotatedOnTheRight)
{
    const Quaternionf identity;
    const Quaternionf portrait = RotateAttitudeToOrientation(identity, 1);
    EXPECT_FLOAT_EQ(portrait.w, 1.0f);
    // With the identity on the left, the product is the orientation's own rotation, here (0, 0, 1,
    // 0).
    const Quaternionf upsideDown = RotateAttitudeToOrientation(identity, 2);
    EXPECT_FLOAT_EQ(upsideDown.z, 1.0f);
    EXPECT_FLOAT_EQ(upsideDown.w, 0.0f);
    // q ⊗ R with q a quarter turn about x: the product's x and y show the order.
    const Quaternionf q(0.70710677f, 0.0f, 0.0f, 0.70710677f);
    // With s = 0.7071, q is (s, 0, 0, s) and R is (0, 0, s, -s). The product has x = s * -s = -0.5
    // and y = -(s * s) = -0.5. With the operands swapped, y would be +0.5.
    const Quaternionf right = RotateAttitudeToOrientation(q, 3);
    EXPECT_NEAR(right.x, -0.5f, 1e-6f);
    EXPECT_NEAR(right.y, -0.5f, 1e-6f);
    EXPECT_NEAR(right.z, 0.5f, 1e-6f);
    EXPECT_NEAR(right.w, -0.5f, 1e-6f);
}

TEST(ContentOrientation, AccelerometerSamplesAreRemappedBeforeQueueing)
{
    ResetSensorInput();
    ResetTouchTable();
    // Orientation 3 turns (1, 0, 0) into (0, 1, 0), and the value read back must already be
    // turned.
    OnAccelerometerData(1.0f, 0.0f, 0.0f, 5.0, 3);
    const Vector3f value = GetAccelerometerValue();
    EXPECT_FLOAT_EQ(value.x, 0.0f);
    EXPECT_FLOAT_EQ(value.y, 1.0f);

    MotionSensorReading none;
    UpdateMotionSensors(none, 2);
    EXPECT_FLOAT_EQ(GetMotionValues().attitude.z, 1.0f); // identity turned upside down
    ResetSensorInput();
}

// The sensors started as graphics start them, with the player settings and screen of a running
// engine and the machine's motion hardware as each test gives it.
class MotionSensorsTest : public testing::Test
{
protected:
    // The engine's globals are pointed at objects this fixture owns, so TearDown has to clear them
    // again before the members are destroyed.
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        PlayerSettings::InitializeClass();
        PlayerSettings::PostInitializeClass();
        m_Settings = std::make_unique<PlayerSettings>(kMemTest);
        SetManagerByIndex(ManagerContext::kPlayerSettings, m_Settings.get());
        SetScreenManager(&m_Screen);
        // The flags are global and a test below reinitialises them, so they are saved here and put
        // back in TearDown.
        m_SavedFlags = GetShellFeatureFlags();
        ResetSensorInput();
        ResetTouchTable();
    }
    // The sensors stop first, while the screen and settings are still registered; after that the
    // globals are detached from the fixture's members.
    void TearDown() override
    {
        StopSensors();
        osshim::SetMotionHardware(osshim::MotionHardware());
        GetShellFeatureFlags() = m_SavedFlags;
        SetScreenManager(nullptr);
        SetManagerByIndex(ManagerContext::kPlayerSettings, nullptr);
        ResetSensorInput();
    }

    static osshim::MotionHardware AllHardware() { return {true, true, true, true}; }
    // The view reports a size that agrees with the orientation, which the screen manager adopts.
    void Orient(int orientation)
    {
        // Orientations 1 and 2 give 320 by 568, and 3 and 4 give 568 by 320.
        const bool portrait = orientation <= 2;
        m_Screen.UpdateScreenOrientationAndSize(portrait ? 320 : 568, portrait ? 568 : 320, orientation);
    }

    std::unique_ptr<PlayerSettings> m_Settings;
    ShellScreenManager m_Screen;
    ShellFeatureFlags m_SavedFlags;
};

// The hardware is left at its default, which reports no gyroscope and no heading. The expected
// attitude is then the identity times the orientation's rotation, so the table lists the rotations
// themselves.
TEST_F(MotionSensorsTest, OnThisMachineTheDeviceReadsAsAtRestInEveryContentOrientation)
{
    struct Case
    {
        int orientation;
        Quaternionf attitude;
    };
    const Case cases[] = {
        {1, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)},
        {2, Quaternionf(0.0f, 0.0f, 1.0f, 0.0f)},
        {3, Quaternionf(0.0f, 0.0f, 0.70710677f, -0.70710677f)},
        {4, Quaternionf(0.0f, 0.0f, -0.70710677f, -0.70710677f)},
    };
    StartSensors();
    EXPECT_FALSE(IsGyroAvailable());
    EXPECT_FALSE(IsHeadingAvailable());
    for (const Case& c : cases)
    {
        Orient(c.orientation);
        // The nines show that each update overwrites the attitude even when there is nothing to
        // read.
        SetGyroAttitude(9.0f, 9.0f, 9.0f, 9.0f); // whatever the last frame left
        UpdateMotionSensors();
        const MotionValues& values = GetMotionValues();
        EXPECT_FLOAT_EQ(values.attitude.x, c.attitude.x) << c.orientation;
        EXPECT_FLOAT_EQ(values.attitude.y, c.attitude.y) << c.orientation;
        EXPECT_FLOAT_EQ(values.attitude.z, c.attitude.z) << c.orientation;
        EXPECT_FLOAT_EQ(values.attitude.w, c.attitude.w) << c.orientation;
        EXPECT_FLOAT_EQ(values.gravity.x, 0.0f);
        EXPECT_FLOAT_EQ(values.rotationRate.y, 0.0f);
    }
    // Stopped, the readings stay at rest as well.
    StopSensors();
    // With no manager left, z = 1 shows that the orientation is still applied to the resting
    // attitude.
    Orient(2);
    UpdateMotionSensors();
    EXPECT_FLOAT_EQ(GetMotionValues().attitude.z, 1.0f);
}

TEST_F(MotionSensorsTest, GyroscopeAndDeviceMotionAreRemappedEveryFrame)
{
    osshim::SetMotionHardware(AllHardware());
    StartSensors();
    EXPECT_TRUE(IsGyroAvailable());
    EXPECT_TRUE(IsHeadingAvailable());
    // The turn comes after the start, so the test passes only if the orientation is read again in
    // the update.
    Orient(3);
    osshim::DeviceMotion motion;
    motion.gravity = {1.0, 0.0, -0.5};
    motion.rotationRate = {0.0, 2.0, 0.0};
    ASSERT_NE(GetMotionManager(), nullptr);
    GetMotionManager()->DeliverGyroData({1.0, 0.0, 0.0});
    GetMotionManager()->DeliverDeviceMotion(motion);
    UpdateMotionSensors();
    const MotionValues& values = GetMotionValues();
    EXPECT_FLOAT_EQ(values.rotationRate.x, 0.0f); // raw (1, 0, 0) turned to (0, 1, 0)
    EXPECT_FLOAT_EQ(values.rotationRate.y, 1.0f);
    // The rate (0, 2, 0) turns to (-2, 0, 0) in orientation 3, and gravity (1, 0, -0.5) turns to
    // (0, 1, -0.5).
    EXPECT_FLOAT_EQ(values.rotationRateUnbiased.x, -2.0f);
    EXPECT_FLOAT_EQ(values.gravity.y, 1.0f);
    EXPECT_FLOAT_EQ(values.gravity.z, -0.5f);
    EXPECT_FLOAT_EQ(values.attitude.z, 0.70710677f);

    StopSensors();
    EXPECT_FALSE(IsGyroAvailable());
}

TEST_F(MotionSensorsTest, TheGyroscopeSwitchKeepsGyroscopeAndDeviceMotionOff)
{
    osshim::SetMotionHardware(AllHardware());
    // Reinitialising the flags turns the gyroscope switch off. The accelerometer doesn't depend on
    // it and must still run, at the frequency the settings were constructed with.
    InitShellFeatureFlags();
    StartSensors();
    ASSERT_NE(GetMotionManager(), nullptr);
    EXPECT_FALSE(GetMotionManager()->IsGyroActive());
    EXPECT_FALSE(GetMotionManager()->IsDeviceMotionActive());
    EXPECT_TRUE(GetMotionManager()->IsAccelerometerActive());
}

TEST_F(MotionSensorsTest, TheAccelerometerStartsOnceAtTheEnginesFrequency)
{
    osshim::SetMotionHardware(AllHardware());
    m_Settings->accelerometerFrequency = 50;
    StartSensors();
    // The second call finds the manager already made and must not start the accelerometer again.
    StartSensors();
    osshim::MotionManager* manager = GetMotionManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetAccelerometerStartCount(), 1);
    EXPECT_DOUBLE_EQ(manager->GetAccelerometerUpdateInterval(), 0.02);

    // Samples arrive on the sensor's thread, remapped to landscape right.
    Orient(3);
    // Publishes orientation 3 to the sensor's thread; without it the callback would still use the
    // orientation stored by StartSensors.
    UpdateMotionSensors();
    std::thread sensor([manager] { manager->DeliverAccelerometerData({{1.0, 0.0, 0.0}, 1.0}); });
    // Joining first means the sample has been handled before the value is read.
    sensor.join();
    const Vector3f value = GetAccelerometerValue();
    EXPECT_FLOAT_EQ(value.x, 0.0f);
    EXPECT_FLOAT_EQ(value.y, 1.0f);

    // The raw manager pointer held above dangles from here on.
    StopSensors();
    EXPECT_EQ(GetMotionManager(), nullptr);
}

TEST_F(MotionSensorsTest, AnEngineFrequencyBelowOneLeavesTheAccelerometerOff)
{
    osshim::SetMotionHardware(AllHardware());
    m_Settings->accelerometerFrequency = 0;
    StartSensors();
    ASSERT_NE(GetMotionManager(), nullptr);
    EXPECT_FALSE(GetMotionManager()->IsAccelerometerActive());
    // The stop matters: only the call that creates the manager considers the accelerometer, so
    // without it the -30 would go untested.
    StopSensors();
    m_Settings->accelerometerFrequency = -30;
    StartSensors();
    ASSERT_NE(GetMotionManager(), nullptr);
    EXPECT_FALSE(GetMotionManager()->IsAccelerometerActive());
}

TEST_F(MotionSensorsTest, StoppingWithoutAStartOrTwiceIsHarmlessAndARestartStartsAgain)
{
    osshim::SetMotionHardware(AllHardware());
    m_Settings->accelerometerFrequency = 10;
    // Nothing has been started, so this takes the early return on the empty slot.
    StopSensors();
    EXPECT_EQ(GetMotionManager(), nullptr);
    EXPECT_FALSE(IsGyroAvailable());
    StartSensors();
    StopSensors();
    StopSensors();
    EXPECT_EQ(GetMotionManager(), nullptr);
    EXPECT_FALSE(IsGyroAvailable());
    UpdateMotionSensors();
    EXPECT_FLOAT_EQ(GetMotionValues().attitude.w, 1.0f);
    // The slot was emptied, so this start creates a new manager and runs the accelerometer again,
    // with a period of 1 / 10 = 0.1.
    StartSensors();
    ASSERT_NE(GetMotionManager(), nullptr);
    EXPECT_TRUE(GetMotionManager()->IsAccelerometerActive());
    EXPECT_DOUBLE_EQ(GetMotionManager()->GetAccelerometerUpdateInterval(), 0.1);
}
} // namespace
