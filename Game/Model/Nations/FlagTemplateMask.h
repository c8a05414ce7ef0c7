#pragma once

// A flag template read once into the key colour each of its pixels stands for, so that a change of the
// three chosen colours repaints the flag from the mask in one pass with one upload: blue pixels take the
// first colour, green the second, red the third (each within the tolerance, tested in that order), and
// every other pixel (an outline, a shading) the first. Only the red, green and blue distance counts.

#include <array>
#include <cstdint>
#include <vector>

#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class Texture2D;
}

namespace Game
{
class FlagTemplateMask
{
public:
    using Colours = std::array<VantoEngine::Color, 3>;

    // Which of the three colours a template pixel takes: 0, 1 or 2.
    static int32_t KeyOf(const VantoEngine::Color& pixel, float tolerance);

    // The template's first width x height pixels (a smaller template's missing pixels take the first
    // colour). Reading the same template again at the same size and tolerance keeps the mask.
    void Read(VantoEngine::Texture2D* source, int32_t width, int32_t height, float tolerance);
    // The mask painted with the colours into the target (of the mask's size) and uploaded.
    void Paint(VantoEngine::Texture2D& target, const Colours& colours) const;

    const VantoEngine::Texture2D* GetSource() const { return m_Source; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }

private:
    const VantoEngine::Texture2D* m_Source = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    float m_Tolerance = 0.0f;
    std::vector<uint8_t> m_Keys; // row by row from the bottom, as the texture's pixel arrays
};
} // namespace Game
