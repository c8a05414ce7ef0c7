/*
 * Reduces a flag template to one small key per pixel and paints three colours through those keys.
 * Read fills the mask and remembers what it was made from; Paint then only looks each key up in
 * the colours. Read has to come first, since a mask without keys paints nothing.
 */
#include "Game/Model/Nations/FlagTemplateMask.h"

#include <algorithm>
#include <cmath>

#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
bool FlagMaskWithin(const VantoEngine::Color& pixel, float r, float g, float b, float tolerance)
{
    // The straight distance in colour space: (0.1, 0.2, 0.8) lies 0.3 from pure blue, so a
    // tolerance of 0.35 takes it.
    const float dr = pixel.r - r;
    const float dg = pixel.g - g;
    const float db = pixel.b - b;
    return std::sqrt(dr * dr + dg * dg + db * db) <= tolerance;
}
} // namespace

int32_t FlagTemplateMask::KeyOf(const VantoEngine::Color& pixel, float tolerance)
{
    if (FlagMaskWithin(pixel, 0.0f, 0.0f, 1.0f, tolerance))
        return 0;
    if (FlagMaskWithin(pixel, 0.0f, 1.0f, 0.0f, tolerance))
        return 1;
    if (FlagMaskWithin(pixel, 1.0f, 0.0f, 0.0f, tolerance))
        return 2;
    return 0;
}

void FlagTemplateMask::Read(VantoEngine::Texture2D* source, int32_t width, int32_t height, float tolerance)
{
    if (source == m_Source && width == m_Width && height == m_Height && tolerance == m_Tolerance &&
        VantoEngine::IsAlive(source))
        return;
    m_Source = source;
    m_Width = std::max(0, width);
    m_Height = std::max(0, height);
    m_Tolerance = tolerance;
    // Key 0 everywhere first, so the early returns below leave a valid mask.
    m_Keys.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), 0);
    if (!VantoEngine::IsAlive(source))
        return;
    const int32_t sourceWidth = source->get_width();
    const int32_t shownWidth = std::min(m_Width, sourceWidth);
    const int32_t shownHeight = std::min(m_Height, source->get_height());
    scriptrt::TypedArray<VantoEngine::Color>* pixels = source->GetPixels();
    if (pixels == nullptr)
        return;
    // The rows have different lengths: with a source 8 wide and a mask 4 wide, pixel (1, 2) is
    // read at 17 and stored at 9.
    for (int32_t y = 0; y < shownHeight; ++y)
        for (int32_t x = 0; x < shownWidth; ++x)
            m_Keys[static_cast<size_t>(y) * m_Width + x] =
                static_cast<uint8_t>(KeyOf((*pixels)[static_cast<size_t>(y) * sourceWidth + x], tolerance));
}

void FlagTemplateMask::Paint(VantoEngine::Texture2D& target, const Colours& colours) const
{
    if (target.get_width() != m_Width || target.get_height() != m_Height || m_Keys.empty())
        return;
    auto* pixels = scriptrt::NewArray<VantoEngine::Color>(m_Keys.size());
    for (size_t i = 0; i < m_Keys.size(); ++i)
        (*pixels)[i] = colours[m_Keys[i]];
    target.SetPixels(pixels);
    target.Apply();
}
} // namespace Game
