#pragma once

// Test support for text drawn on OpenGL ES: a dynamic font drawn pixel for pixel, the glyph quads of a
// generated text mesh as they land on the target, and a whole-target check that every pixel shows the glyph texture's
// coverage times the text's colour blended over the background (within 1 per channel) where the text may show, the
// background elsewhere. Glyphs sample their texture nearest, so a pixel centre's texel is found from its texture
// coordinate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"

namespace TextRendering
{
// DejaVu Sans at size 16 as a dynamic font of one pixel a layout unit, with whole pixels from the baseline to
// the block's top, over its own glyph texture sampled nearest; with a shader, a default material of it that
// samples the texture. The caller destroys `objects` in their order.
struct PixelTestFont
{
    Font* font = nullptr;
    Texture2D* texture = nullptr;
    Material* material = nullptr; // null without a shader
    std::vector<Object*> objects;
};

inline PixelTestFont MakePixelTestFont(Shader* shader)
{
    PixelTestFont made;
    made.texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    made.texture->Reset();
    made.font = static_cast<Font*>(Object::AssignNewInstanceID(VANTO_NEW(Font, kMemTest)(kMemTest)));
    made.font->Reset();
    made.font->m_FontSize = 16;
    made.font->m_Texture = PPtr<Texture>(made.texture->GetInstanceID());
    made.font->GetImpl().m_ConvertCase = kDynamicFontConvertCase;
    made.font->GetImpl().m_FontNames.emplace_back("DejaVu Sans");
    made.font->GetImpl().m_PixelScale = 1.0f;
    if (shader != nullptr)
    {
        made.material = Material::CreateMaterial(shader, 0);
        made.font->m_DefaultMaterial = PPtr<Material>(made.material->GetInstanceID());
        made.objects.push_back(made.material);
    }
    made.font->AwakeFromLoad(2);
    // Given to the material once it has its shape, as a stored font texture has when its material loads.
    if (made.material != nullptr)
        made.material->SetTexture(FastPropertyName("_MainTex"), made.texture);
    made.font->GetImpl().m_Ascent = 16.0f;
    made.texture->SetFilterMode(0);
    made.objects.push_back(made.font);
    made.objects.push_back(made.texture);
    return made;
}

// One glyph quad as drawn: its axis-aligned pixel corners and the texture coordinates at (x0, y0), (x1, y0),
// (x1, y1) and (x0, y1).
struct DrawnTextGlyph
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    Vector2f uvs[4];
};

// The mesh's glyph quads with each vertex placed on the target by `place`; empty slots are left out.
inline std::vector<DrawnTextGlyph> DrawnTextGlyphs(const Mesh& mesh, const std::function<Vector2f(Vector3f)>& place)
{
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    if (!positions.empty())
        mesh.GetVertices(positions.data());
    std::vector<float> uvs(mesh.GetVertexCount() * 2);
    if (!uvs.empty())
        mesh.GetChannel(kVertexChannelTexCoord0, {kElementFloat32, 2}, uvs.data());
    std::vector<DrawnTextGlyph> glyphs;
    for (size_t first = 0; first + 4 <= positions.size(); first += 4)
    {
        Vector2f placed[4];
        DrawnTextGlyph glyph;
        glyph.x0 = glyph.y0 = 1e30f;
        glyph.x1 = glyph.y1 = -1e30f;
        for (size_t corner = 0; corner < 4; ++corner)
        {
            placed[corner] = place(positions[first + corner]);
            glyph.x0 = std::min(glyph.x0, placed[corner].x);
            glyph.x1 = std::max(glyph.x1, placed[corner].x);
            glyph.y0 = std::min(glyph.y0, placed[corner].y);
            glyph.y1 = std::max(glyph.y1, placed[corner].y);
        }
        if (glyph.x1 <= glyph.x0 || glyph.y1 <= glyph.y0)
            continue;
        for (size_t corner = 0; corner < 4; ++corner)
        {
            const bool right = placed[corner].x > glyph.x0;
            const bool far = placed[corner].y > glyph.y0;
            glyph.uvs[far ? (right ? 2 : 3) : (right ? 1 : 0)] =
                Vector2f(uvs[(first + corner) * 2], uvs[(first + corner) * 2 + 1]);
        }
        glyphs.push_back(glyph);
    }
    return glyphs;
}

// What the target check counted: pixels with ink over one half shown, glyph texels with ink hidden by
// `visible`, and pixels off by more than 1 in a channel (the first ten are reported).
struct TextPixelCheck
{
    int inked = 0;
    int hidden = 0;
    int mismatches = 0;
};

// `read` gives the pixel (x, y) of the glyphs' pixel space as RGBA bytes (r lowest).
inline TextPixelCheck CheckTextPixels(int width, int height, const std::vector<DrawnTextGlyph>& glyphs,
                                      const ImageReference& coverage, ColorRGBA32 colour, uint32_t background,
                                      const std::function<bool(int, int)>& visible,
                                      const std::function<uint32_t(int, int)>& read)
{
    TextPixelCheck check;
    const uint8_t ink[3] = {colour.r, colour.g, colour.b};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float cx = float(x) + 0.5f;
            const float cy = float(y) + 0.5f;
            float expected[3];
            for (int c = 0; c < 3; ++c)
                expected[c] = float((background >> (8 * c)) & 0xFF);
            for (const DrawnTextGlyph& glyph : glyphs)
            {
                if (cx < glyph.x0 || cx > glyph.x1 || cy < glyph.y0 || cy > glyph.y1)
                    continue;
                const float s = (cx - glyph.x0) / (glyph.x1 - glyph.x0);
                const float t = (cy - glyph.y0) / (glyph.y1 - glyph.y0);
                const auto mix = [&](int axis)
                {
                    const auto at = [&](int corner) { return glyph.uvs[corner][axis]; };
                    return (1 - s) * (1 - t) * at(0) + s * (1 - t) * at(1) + s * t * at(2) + (1 - s) * t * at(3);
                };
                const int tx =
                    std::clamp(int(std::floor(mix(0) * float(coverage.GetWidth()))), 0, coverage.GetWidth() - 1);
                const int ty =
                    std::clamp(int(std::floor(mix(1) * float(coverage.GetHeight()))), 0, coverage.GetHeight() - 1);
                const uint8_t texel = coverage.GetRowPtr(ty)[tx];
                const bool shown = visible(x, y);
                check.hidden += !shown && texel != 0 ? 1 : 0;
                const float alpha = shown ? float(texel) / 255.0f : 0.0f;
                check.inked += alpha > 0.5f ? 1 : 0;
                for (int c = 0; c < 3; ++c)
                    expected[c] = float(ink[c]) * alpha + expected[c] * (1.0f - alpha);
            }
            const uint32_t pixel = read(x, y);
            for (int c = 0; c < 3; ++c)
            {
                const float actual = float((pixel >> (8 * c)) & 0xFF);
                if (std::fabs(actual - expected[c]) <= 1.0f)
                    continue;
                if (++check.mismatches <= 10)
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": expected " << expected[c]
                                  << ", got " << actual;
                break;
            }
        }
    return check;
}
} // namespace TextRendering
