/*
 * Checks the orientation arithmetic, the turning of views and the comparison of system versions.
 * The fixture makes a failed assertion throw, so a test can catch it and read the condition, and
 * it resets the version flags around each of its tests. Transforms are built from degrees and
 * passed through OrientationAfterTransform, which the tests first check against a table and then
 * use to confirm OrientationTransformBetween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/SystemVersion.h"
#include "Runtime/Core/Assert.h"

namespace
{
struct OrientationAssertRefused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Turns assertion failures into exceptions carrying the failed condition, for the test's life.
class OrientationSupportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Throwing leaves the asserting function at the failed condition, so nothing after it
        // runs. The earlier handler is kept for TearDown.
        m_Previous = SetAssertHandler([](const char* condition, const char*, int)
                                      { throw OrientationAssertRefused(condition); });
        // The default flags have to count as system 8 or later: the test of the
        // controller-relative rotation sets none before its first half and expects that branch.
        SetSystemVersionFlags(SystemVersionFlags());
    }
    void TearDown() override
    {
        SetAssertHandler(m_Previous);
        // One test switches to the flags of 7.1; without this reset they would stay set after it.
        SetSystemVersionFlags(SystemVersionFlags());
    }

    AssertHandler m_Previous = nullptr;
};

osshim::AffineTransform RotationByDegrees(double degrees)
{
    return osshim::AffineTransform::Rotation(degrees * 3.14159265358979323846 / 180.0);
}

TEST_F(OrientationSupportTest, OrientationAfterTransformFollowsTheQuarterTurns)
{
    struct Case
    {
        double degrees;
        int after[4]; // from orientations 1..4
    };
    // In the 90 row, orientation 2 already stands at 180 degrees; another 90 makes 270, the same
    // as -90, which is orientation 4.
    const Case cases[] = {
        {0.0, {1, 2, 3, 4}},   {90.0, {3, 4, 2, 1}},   {-90.0, {4, 3, 1, 2}},
        {180.0, {2, 1, 4, 3}}, {-180.0, {2, 1, 4, 3}}, {89.6, {3, 4, 2, 1}}, // rounds to a quarter turn
    };
    for (const Case& c : cases)
    {
        for (int from = 1; from <= 4; ++from)
            EXPECT_EQ(OrientationAfterTransform(from, RotationByDegrees(c.degrees)), c.after[from - 1])
                << c.degrees << " from " << from;
    }
    // No coordinator's transform (all zero) means no rotation.
    EXPECT_EQ(OrientationAfterTransform(3, osshim::AffineTransform{0, 0, 0, 0, 0, 0}), 3);
}

TEST_F(OrientationSupportTest, OrientationOutsideTheFourIsReturnedUnhandled)
{
    // Without the range check, 5 would read index 4 and 0 would read index -1 of the four-entry
    // tables.
    EXPECT_EQ(OrientationAfterTransform(5, RotationByDegrees(90.0)), 5);
    EXPECT_EQ(OrientationAfterTransform(0, RotationByDegrees(-90.0)), 0);
}

TEST_F(OrientationSupportTest, ATransformThatIsNotAQuarterTurnIsAProgrammingError)
{
    try
    {
        static_cast<void>(OrientationAfterTransform(1, RotationByDegrees(45.0)));
        // Reached only if the 45-degree transform passed the assertion.
        FAIL() << "no assertion";
    }
    catch (const OrientationAssertRefused& refused)
    {
        // This is the source text of the asserted condition, so rewording the condition in
        // OrientationAfterTransform means changing it here too.
        EXPECT_STREQ(refused.what(), "rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180");
    }
}

TEST_F(OrientationSupportTest, TransformBetweenTwoOrientationsLeadsFromOneToTheOther)
{
    // Covers all 16 pairs, including from equal to to, where the two rotations cancel out.
    for (int from = 1; from <= 4; ++from)
    {
        for (int to = 1; to <= 4; ++to)
            EXPECT_EQ(OrientationAfterTransform(from, OrientationTransformBetween(from, to)), to)
                << from << " -> " << to;
    }
    // Orientation 0 takes the default branch, which involves no sine or cosine, so exact
    // comparison works. The rotation for 4 is computed in floating point, where the cosine of pi/2
    // is not exactly 0, hence the tolerance.
    const osshim::AffineTransform identity = OrientationRotation(0);
    EXPECT_EQ(identity.a, 1.0);
    EXPECT_EQ(identity.b, 0.0);
    const osshim::AffineTransform landscapeLeft = OrientationRotation(4);
    EXPECT_NEAR(landscapeLeft.b, -1.0, 1e-12);
    EXPECT_NEAR(landscapeLeft.a, 0.0, 1e-12);
}

TEST_F(OrientationSupportTest, ClampTakesValuesAboveFourAsPortrait)
{
    const int cases[][2] = {{0, 0}, {1, 1}, {4, 4}, {5, 1}, {99, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampOrientation(c[0]), c[1]) << c[0];
    osshim::ViewController controller;
    // 6 is above the range, so a result of 1 shows that the getter clamps what the controller
    // reports.
    controller.SetInterfaceOrientation(6);
    EXPECT_EQ(GetInterfaceOrientation(controller), 1);
}

TEST_F(OrientationSupportTest, ApplyingAnOrientationSwapsTheBoundsOnQuarterTurnsOnly)
{
    osshim::ViewController controller; // portrait
    osshim::View view({0.0, 0.0, 320.0, 480.0});

    // The view starts unrotated, so the change is a full quarter turn: the new width is |320 * 0 +
    // 480 * c| with c at 1 or -1, which is 480.
    ApplyOrientationToView(controller, view, 3);
    EXPECT_NEAR(view.bounds.width, 480.0, 1e-9);
    EXPECT_NEAR(view.bounds.height, 320.0, 1e-9);
    EXPECT_NEAR(view.transform.b, 1.0, 1e-12);

    ApplyOrientationToView(controller, view, 4); // a half turn from 3: no swap
    EXPECT_NEAR(view.bounds.width, 480.0, 1e-9);
    EXPECT_NEAR(view.bounds.height, 320.0, 1e-9);

    // From -pi/2 back to no rotation is a quarter turn again, so the sides swap back.
    ApplyOrientationToView(controller, view, 1);
    EXPECT_NEAR(view.bounds.width, 320.0, 1e-9);
    EXPECT_NEAR(view.bounds.height, 480.0, 1e-9);
    EXPECT_NEAR(view.transform.a, 1.0, 1e-12);
}

TEST_F(OrientationSupportTest, ApplyingAnOrientationIsRelativeToTheControllerFromSystemEightOn)
{
    osshim::ViewController controller;
    controller.SetInterfaceOrientation(3); // the platform turned the controller already
    osshim::View view({0.0, 0.0, 480.0, 320.0});
    // From 3 to 3 there is nothing left to rotate, so the view keeps both its transform and its
    // size.
    ApplyOrientationToView(controller, view, 3);
    EXPECT_NEAR(view.transform.a, 1.0, 1e-12);
    EXPECT_NEAR(view.bounds.width, 480.0, 1e-9);

    // Older systems always rotate from portrait.
    SetSystemVersionFlags(SystemVersionFlagsFor("7.1"));
    osshim::View older({0.0, 0.0, 480.0, 320.0});
    // The controller and the starting size are the same as above, but here the view itself takes
    // the quarter turn, so 480 by 320 becomes 320 by 480.
    ApplyOrientationToView(controller, older, 3);
    EXPECT_NEAR(older.transform.b, 1.0, 1e-12);
    EXPECT_NEAR(older.bounds.width, 320.0, 1e-9);
}

TEST(SystemVersionFlags, VersionsCompareNumericallyPartByPart)
{
    struct Case
    {
        const char* version;
        const char* atLeast;
        bool reached;
    };
    // "10.0" against "8.0" tells numeric from text comparison, since as text "10" sorts before
    // "8". "8" against "8.0" shows that a missing part counts as zero.
    const Case cases[] = {
        {"8.0", "8.0", true},   {"8", "8.0", true},   {"10.0", "8.0", true}, {"7.1.2", "8.0", false},
        {"8.0.1", "8.0", true}, {"7.0", "7.0", true}, {"", "7.0", false},    {"12.0", "7.0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSystemVersionAtLeast(c.version, c.atLeast), c.reached) << c.version << " >= " << c.atLeast;
    // 7.1 lies between the two thresholds, so exactly one of these flags is set.
    const SystemVersionFlags flags = SystemVersionFlagsFor("7.1");
    EXPECT_TRUE(flags.systemAtLeast70);
    EXPECT_FALSE(flags.systemAtLeast80);
}
} // namespace
