#pragma once

// The float limits the math functions read. Constants fixed at compile time, so no reader can see
// them unset.

namespace VantoEngine
{
struct FloatLimits
{
    static constexpr float MinNormal = 1.17549435e-38f; // bits 0x00800000
    static constexpr float MinDenormal = 1.4e-45f;      // bits 0x00000001
    static constexpr bool FlushesDenormals = true;
};
} // namespace VantoEngine
