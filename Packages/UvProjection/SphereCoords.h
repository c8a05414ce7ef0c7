#pragma once

// A point as radius, polar angle and elevation (radians), each kept inside its range: the polar angle
// turns in the horizontal plane from +x towards +z, the elevation rises from that plane towards +y.
// An angle whose loop flag is set wraps around its range instead of stopping at its ends.

#include "ScriptingAPI/Math/Vector3.h"

namespace Packages::UvProjection
{
struct SphereCoords
{
    bool loopPolar = true;
    bool loopElevation = false;
    float radius = 0.0f;
    float polar = 0.0f;
    float elevation = 0.0f;
    float minRadius = 0.0f;
    float maxRadius = 0.0f;
    float minPolar = 0.0f;
    float maxPolar = 0.0f;
    float minElevation = 0.0f;
    float maxElevation = 0.0f;

    SphereCoords() = default;
    SphereCoords(float radiusValue, float polarValue, float elevationValue, float minRadiusValue, float maxRadiusValue,
                 float minPolarValue, float maxPolarValue, float minElevationValue, float maxElevationValue);
    SphereCoords(VantoEngine::Vector3 point, float minRadiusValue, float maxRadiusValue, float minPolarValue,
                 float maxPolarValue, float minElevationValue, float maxElevationValue);

    void SetRadius(float value);
    void SetPolar(float value);
    void SetElevation(float value);
    // A point on the x = 0 plane takes the smallest positive x instead, so the polar angle never divides
    // by zero. The elevation is the point's own: taken against the clamped radius, a point beyond the
    // largest radius would ask for the arcsine of more than one.
    void FromPoint(VantoEngine::Vector3 point);
    VantoEngine::Vector3 ToPoint() const;

    void RotatePolar(float amount) { SetPolar(polar + amount); }
    void RotateElevation(float amount) { SetElevation(elevation + amount); }
    void Rotate(float polarAmount, float elevationAmount);
    // Sets the polar angle and keeps the elevation as it is.
    void SetPolarKeepElevation(float value) { SetPolar(value); }
    void GrowRadius(float amount) { SetRadius(radius + amount); }
};
} // namespace Packages::UvProjection
