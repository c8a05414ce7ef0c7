#pragma once

#include <cstdint>

// Surface properties of shapes. When two shapes touch, each property is combined by the larger of
// the two materials' combine modes (average < minimum < multiply < maximum).
namespace physkit
{
enum class CombineMode : uint32_t
{
    kAverage = 0,
    kMin = 1,
    kMultiply = 2,
    kMax = 3,
};

class Material
{
public:
    // Frictions are clamped to at least 0 and restitution to 0..1; non-finite values are refused.
    void SetStaticFriction(float value);
    float GetStaticFriction() const;
    void SetDynamicFriction(float value);
    float GetDynamicFriction() const;
    void SetRestitution(float value);
    float GetRestitution() const;
    void SetFrictionCombineMode(CombineMode mode);
    CombineMode GetFrictionCombineMode() const;
    void SetRestitutionCombineMode(CombineMode mode);
    CombineMode GetRestitutionCombineMode() const;
    // The material lives on while shapes use it.
    void Release();

protected:
    Material() = default;
    ~Material() = default;
};
} // namespace physkit
