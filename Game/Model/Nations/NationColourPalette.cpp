/*
 * Fills the palette once in nested loops and picks from it, first by random draws and then by an
 * ordered scan, with IsCloseTo as the test in both.
 */
#include "Game/Model/Nations/NationColourPalette.h"

#include <cmath>

#include "ScriptingAPI/Math/Random.h"

namespace Game
{
NationColourPalette::NationColourPalette()
{
    size_t next = 0;
    for (int32_t r = 0; r < 5; ++r)
    {
        for (int32_t g = 0; g < 5; ++g)
        {
            // A colour's index is 25 × red step + 5 × green step + blue step, so (0.4, 0.2, 0) is
            // at 2 × 25 + 1 × 5 + 0 = 55.
            for (int32_t b = 0; b < 5; ++b)
                m_Colours[next++] = VantoEngine::Color{0.2f * static_cast<float>(r), 0.2f * static_cast<float>(g),
                                                       0.2f * static_cast<float>(b), 1.0f};
        }
    }
}

const NationColourPalette& NationColourPalette::GetInstance()
{
    // A local static is built once, even when several threads make the first call together.
    static const NationColourPalette palette;
    return palette;
}

bool NationColourPalette::IsCloseTo(const VantoEngine::Color& colour, float r, float g, float b)
{
    const auto within = [](float x, float y) { return std::fabs(static_cast<double>(x - y)) < 0.1; };
    return within(colour.r, r) && within(colour.g, g) && within(colour.b, b);
}

VantoEngine::Color NationColourPalette::PickColourUnlike(float r, float g, float b) const
{
    for (int32_t draw = 0; draw < kMaximumDraws; ++draw)
    {
        const VantoEngine::Color& colour = m_Colours[static_cast<size_t>(VantoEngine::Random::Range(0, kColourCount))];
        if (!IsCloseTo(colour, r, g, b))
            return colour;
    }
    for (const VantoEngine::Color& colour : m_Colours)
    {
        if (!IsCloseTo(colour, r, g, b))
            return colour;
    }
    return m_Colours[0];
}
} // namespace Game
