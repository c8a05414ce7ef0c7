/*
 * Converts interface orientation numbers into rotation transforms and back, and turns views with
 * them. ApplyOrientationToView picks the target rotation with the help of the other functions,
 * then resizes the view by the change from its old transform to the new one.
 * OrientationAfterTransform goes the opposite way: it reads the angle out of a transform and looks
 * up the orientation that it leads to.
 */
#include "Classes/UI/OrientationSupport.h"

#include <cmath>

#include "Classes/UI/SystemVersion.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 57.29577951308232;
} // namespace

osshim::AffineTransform OrientationRotation(int orientation)
{
    switch (orientation)
    {
    case 2:
        return osshim::AffineTransform::Rotation(kPi);
    case 3:
        return osshim::AffineTransform::Rotation(kPi / 2.0);
    case 4:
        return osshim::AffineTransform::Rotation(-kPi / 2.0);
    default:
        return osshim::AffineTransform();
    }
}

osshim::AffineTransform OrientationTransformBetween(int from, int to)
{
    // From 3 to 2, for example, this is -pi/2 followed by pi, a net quarter turn of pi/2.
    return osshim::AffineTransform::Concat(OrientationRotation(from).Inverted(), OrientationRotation(to));
}

int ClampOrientation(int orientation)
{
    // Only values above 4 are replaced; 0 (unset) and negative values pass through.
    return orientation > 4 ? 1 : orientation;
}

int GetInterfaceOrientation(const osshim::ViewController& controller)
{
    return ClampOrientation(controller.GetInterfaceOrientation());
}

int OrientationAfterTransform(int orientation, const osshim::AffineTransform& transform)
{
    // The quadrant matters (a half turn has a = -1), hence the two-argument arc tangent.
    const float radians = std::atan2(static_cast<float>(transform.b), static_cast<float>(transform.a));
    // Rounded rather than truncated, so 89.6 degrees counts as 90.
    const int rotDeg = static_cast<int>(std::lround(static_cast<double>(radians) * kDegreesPerRadian));
    // Tested before the range check, so without a rotation even an orientation outside 1..4
    // returns with no message.
    if (rotDeg == 0)
        return orientation;
    VANTO_ASSERT(rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180);
    // Keeps the table index below within 0..3.
    if (orientation < 1 || orientation > 4)
    {
        PrintfConsole("rotation unhandled: %d\n", rotDeg);
        return orientation;
    }
    static const int kAfterQuarter[4] = {3, 4, 2, 1};
    static const int kAfterMinusQuarter[4] = {4, 3, 1, 2};
    static const int kAfterHalf[4] = {2, 1, 4, 3};
    const int index = orientation - 1;
    if (rotDeg == 90)
        return kAfterQuarter[index];
    if (rotDeg == -90)
        return kAfterMinusQuarter[index];
    // Both 180 and -180 end here, as a half turn has no direction.
    return kAfterHalf[index];
}

void ApplyOrientationToView(const osshim::ViewController& controller, osshim::View& view, int orientation)
{
    const osshim::AffineTransform next =
        GetSystemVersionFlags().systemAtLeast80
            ? OrientationTransformBetween(GetInterfaceOrientation(controller), orientation)
            : OrientationRotation(orientation);
    // Must be taken before the view's transform is overwritten. From 3 to 4 the change is a half
    // turn with a and d at -1, so the absolute values below give back w and h unswapped.
    const osshim::AffineTransform change = osshim::AffineTransform::Concat(view.transform.Inverted(), next);
    const double w = view.bounds.width;
    const double h = view.bounds.height;
    view.transform = next;
    view.bounds = {0.0, 0.0, std::fabs(w * change.a + h * change.c), std::fabs(w * change.b + h * change.d)};
    // The platform's layout pass follows a change of size: the subviews fit the turned bounds before drawing.
    if (view.bounds.width != w || view.bounds.height != h)
        view.LayoutSubviews();
}
