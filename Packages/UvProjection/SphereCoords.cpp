/*
 * Converts points to radius, polar angle and elevation and back. Each value goes through its
 * setter, which clamps it or wraps it by the ranges stored in the struct. The ranges must
 * therefore be set before a value or a point, as both constructors do.
 */
#include "Packages/UvProjection/SphereCoords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Packages::UvProjection
{
namespace
{
// Rounding down makes negative values wrap upwards: -pi/2 with a length of 2 pi gives floor(-0.25)
// = -1 and so 3 pi/2. A length that is zero, negative or NaN answers 0 instead of dividing.
float Wrap(float value, float length)
{
    if (!(length > 0.0f))
        return 0.0f;
    return value - std::floor(value / length) * length;
}
} // namespace

SphereCoords::SphereCoords(float radiusValue, float polarValue, float elevationValue, float minRadiusValue,
                           float maxRadiusValue, float minPolarValue, float maxPolarValue, float minElevationValue,
                           float maxElevationValue)
    : minRadius(minRadiusValue), maxRadius(maxRadiusValue), minPolar(minPolarValue), maxPolar(maxPolarValue),
      minElevation(minElevationValue), maxElevation(maxElevationValue)
{
    SetRadius(radiusValue);
    SetPolar(polarValue);
    SetElevation(elevationValue);
}

SphereCoords::SphereCoords(VantoEngine::Vector3 point, float minRadiusValue, float maxRadiusValue, float minPolarValue,
                           float maxPolarValue, float minElevationValue, float maxElevationValue)
    : minRadius(minRadiusValue), maxRadius(maxRadiusValue), minPolar(minPolarValue), maxPolar(maxPolarValue),
      minElevation(minElevationValue), maxElevation(maxElevationValue)
{
    FromPoint(point);
}

void SphereCoords::SetRadius(float value)
{
    // std::clamp is undefined when the upper bound is below the lower, so the upper one is raised
    // to at least the minimum.
    radius = std::clamp(value, minRadius, std::max(minRadius, maxRadius));
}

void SphereCoords::SetPolar(float value)
{
    polar = loopPolar ? Wrap(value, maxPolar - minPolar) : std::clamp(value, minPolar, std::max(minPolar, maxPolar));
}

void SphereCoords::SetElevation(float value)
{
    elevation = loopElevation ? Wrap(value, maxElevation - minElevation)
                              : std::clamp(value, minElevation, std::max(minElevation, maxElevation));
}

void SphereCoords::FromPoint(VantoEngine::Vector3 point)
{
    const float x = point.x == 0.0f ? std::numeric_limits<float>::denorm_min() : point.x;
    const float length = std::sqrt(x * x + point.y * point.y + point.z * point.z);
    SetRadius(length);
    // The arctangent covers only the half circle with x above 0, so points with negative x get
    // half a turn more. With a range of 0 to 2 pi, (-1, 0, 1) gives -pi/4, wrapped to 7 pi/4;
    // adding pi and wrapping again gives 3 pi/4.
    SetPolar(std::atan(point.z / x));
    if (x < 0.0f)
        SetPolar(polar + std::numbers::pi_v<float>);
    // At the origin the substituted x squares to 0, so the length is 0 and the elevation is set to
    // 0 without a division.
    SetElevation(length > 0.0f ? std::asin(std::clamp(point.y / length, -1.0f, 1.0f)) : 0.0f);
}

VantoEngine::Vector3 SphereCoords::ToPoint() const
{
    const float flat = radius * std::cos(elevation);
    return {flat * std::cos(polar), radius * std::sin(elevation), flat * std::sin(polar)};
}

void SphereCoords::Rotate(float polarAmount, float elevationAmount)
{
    RotatePolar(polarAmount);
    RotateElevation(elevationAmount);
}
} // namespace Packages::UvProjection
