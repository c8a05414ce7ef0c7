#pragma once

// The map colours a nation made during play draws from: every (r, g, b, 1) with each component one of
// 0, 0.2, 0.4, 0.6 and 0.8, red outermost and blue innermost (125 colours, black first). One list for
// the process, filled on first use.

#include <array>
#include <cstdint>

#include "ScriptingAPI/Math/Color.h"

namespace Game
{
class NationColourPalette
{
public:
    static constexpr int32_t kColourCount = 125;
    // Draws before the pick falls back to the first acceptable colour in palette order.
    static constexpr int32_t kMaximumDraws = 125;

    static const NationColourPalette& GetInstance();

    const std::array<VantoEngine::Color, kColourCount>& GetColours() const { return m_Colours; }
    // Whether a palette colour is close to (r, g, b): every component within 0.1 (the difference taken
    // in single precision, compared in double).
    static bool IsCloseTo(const VantoEngine::Color& colour, float r, float g, float b);
    // A drawn palette colour not close to (r, g, b), from the engine's generator. After kMaximumDraws
    // close draws, the first palette colour in order that is not close (the colours are 0.2 apart, so
    // at most eight are close to any colour and one always qualifies).
    VantoEngine::Color PickColourUnlike(float r, float g, float b) const;

private:
    NationColourPalette();

    std::array<VantoEngine::Color, kColourCount> m_Colours{};
};
} // namespace Game
