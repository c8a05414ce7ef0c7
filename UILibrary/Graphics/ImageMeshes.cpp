// The image's simple, sliced and tiled drawing into the vertex helper.

#include <cmath>
#include <cstdint>
#include <string>

#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/VertexHelper.h"

namespace VantoEngine::UI
{
namespace
{
// BuildTiledMesh compares a texture's wrap mode, cast to an integer, with this to decide whether
// one quad can stand for all tiles.
constexpr int32_t kImageRepeatWrapMode = 0;

// Turns sprite pixels into the rect's units when the divisor is the pixels per unit: a border of
// 80 at 2 pixels per unit becomes 40. The divisor must not be zero.
Vector4 ImageScaled(Vector4 v, float divisor)
{
    return Vector4{v.x / divisor, v.y / divisor, v.z / divisor, v.w / divisor};
}

// The sliced and tiled meshes measure from the rect's lower left corner; this moves such a point
// to where the rect lies. In a rect from -50 to 50, an x of 50 becomes 0.
Vector2 ImageOffset(Vector2 v, const Rect& rect)
{
    return Vector2{v.x + rect.m_XMin, v.y + rect.m_YMin};
}

// A tile count as a 32-bit integer: none for a span of no number (an empty span over an empty tile) or
// below zero, the largest for one beyond, so that the budget's products never leave 64 bits.
int64_t ImageTileCount(double count)
{
    // Negated because a NaN fails every comparison, so it lands here and never reaches the cast.
    if (!(count > 0.0))
        return 0;
    // The cap comes before the cast, as converting a double too large for the integer is
    // undefined. With both counts capped, (nW + 2) * (nH + 2) is about 4.6e18 and still fits.
    return count >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int64_t>(count);
}
} // namespace

// Static, so all images share these arrays: a sliced build fills both edge arrays whole before
// reading them, and no other sliced build may run in between.
scriptrt::TypedArray<Vector2>* Image::s_VertexEdges = nullptr;
scriptrt::TypedArray<Vector2>* Image::s_UvEdges = nullptr;
scriptrt::TypedArray<Vector3>* Image::s_QuadPositions = nullptr;
scriptrt::TypedArray<Vector3>* Image::s_QuadUvs = nullptr;

void Image::EnsureScratch()
{
    // The four arrays are made together, so testing the first stands for all of them.
    if (s_VertexEdges != nullptr)
        return;
    // Four edges along an axis bound the three columns or rows of a sliced image.
    s_VertexEdges = scriptrt::NewArray<Vector2>(4);
    s_UvEdges = scriptrt::NewArray<Vector2>(4);
    s_QuadPositions = scriptrt::NewArray<Vector3>(4);
    s_QuadUvs = scriptrt::NewArray<Vector3>(4);
}

// Returns left, bottom, right and top, not a position and a size. The sprite's padding is applied
// as a share of its size: 8 pixels on both sides of a 64-pixel sprite are 0.125, so a rect from
// -100 to 100 is drawn from -75 to 75.
Vector4 Image::ComputeDrawingRect(bool shouldPreserveAspect)
{
    Sprite* sprite = get_activeSprite();
    const bool live = IsAlive(sprite);
    const Vector4 padding = live ? Sprites::DataUtility::GetPadding(sprite) : Vector4{};
    const Rect spriteRect = live ? sprite->get_rect() : Rect{};
    const Vector2 size{spriteRect.m_Width, spriteRect.m_Height};
    const float w = static_cast<float>(Mathf::RoundToInt(size.x));
    const float h = static_cast<float>(Mathf::RoundToInt(size.y));
    const Vector4 p{padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h};

    Rect r = GetPixelAlignedRect();
    // A size of 0 by 0 has no ratio to keep, so the rect is left alone.
    if (shouldPreserveAspect && size.x * size.x + size.y * size.y > 0.0f)
    {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = r.m_Width / r.m_Height;
        const Vector2 pivot = get_rectTransform()->get_pivot();
        // The side that would overflow sets the scale. A square sprite in 200 by 100 has ratio 1
        // against 2, so the height stays and the width drops to 100.
        if (spriteRatio > rectRatio)
        {
            const float oldHeight = r.m_Height;
            r.m_Height = r.m_Width * (1.0f / spriteRatio);
            // The pivot decides how the spare height is shared: with 50 units spare and a pivot of
            // 0.5 the bottom rises by 25, with a pivot of 0 it stays.
            r.m_YMin += (oldHeight - r.m_Height) * pivot.y;
        }
        else
        {
            const float oldWidth = r.m_Width;
            r.m_Width = r.m_Height * spriteRatio;
            r.m_XMin += (oldWidth - r.m_Width) * pivot.x;
        }
    }
    return Vector4{r.m_XMin + r.m_Width * p.x, r.m_YMin + r.m_Height * p.y, r.m_XMin + r.m_Width * p.z,
                   r.m_YMin + r.m_Height * p.w};
}

void Image::BuildSimpleMesh(VertexHelper* helper, bool preserveAspect)
{
    const Vector4 v = ComputeDrawingRect(preserveAspect);
    Sprite* sprite = get_activeSprite();
    const Vector4 uv = IsAlive(sprite) ? Sprites::DataUtility::GetOuterUV(sprite) : Vector4{};
    const Color32 color = Color32::FromColor(get_color());
    // The triangles below use fixed indices 0 to 3, which hold only in an empty helper.
    helper->Clear();
    helper->AddVertex(Vector3{v.x, v.y, 0.0f}, color, Vector2{uv.x, uv.y});
    helper->AddVertex(Vector3{v.x, v.w, 0.0f}, color, Vector2{uv.x, uv.w});
    helper->AddVertex(Vector3{v.z, v.w, 0.0f}, color, Vector2{uv.z, uv.w});
    helper->AddVertex(Vector3{v.z, v.y, 0.0f}, color, Vector2{uv.z, uv.y});
    helper->AddTriangle(0, 1, 2);
    helper->AddTriangle(2, 3, 0);
}

// Appends one quad without clearing, so callers can build a mesh piece by piece. Corners go lower
// left, upper left, upper right, lower right, and a quad of zero width or height is still added,
// which keeps vertex counts predictable.
void Image::AddQuadFromCorners(VertexHelper* helper, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin,
                               Vector2 uvMax)
{
    // Read before the vertices are added: with 8 present, the new quad uses 8 to 11.
    const int32_t start = helper->get_vertexCount();
    helper->AddVertex(Vector3{posMin.x, posMin.y, 0.0f}, color, Vector2{uvMin.x, uvMin.y});
    helper->AddVertex(Vector3{posMin.x, posMax.y, 0.0f}, color, Vector2{uvMin.x, uvMax.y});
    helper->AddVertex(Vector3{posMax.x, posMax.y, 0.0f}, color, Vector2{uvMax.x, uvMax.y});
    helper->AddVertex(Vector3{posMax.x, posMin.y, 0.0f}, color, Vector2{uvMax.x, uvMin.y});
    helper->AddTriangle(start, start + 1, start + 2);
    helper->AddTriangle(start + 2, start + 3, start);
}

// Both arrays need at least four entries, in order around the quad, since the triangles share the
// diagonal from 0 to 2. The z of a uv is dropped.
void Image::AddQuadFromArrays(VertexHelper* helper, scriptrt::TypedArray<Vector3>* quadPositions, Color32 color,
                              scriptrt::TypedArray<Vector3>* quadUVs)
{
    const int32_t start = helper->get_vertexCount();
    for (size_t i = 0; i < 4; ++i)
        helper->AddVertex(quadPositions->At<Vector3>(i), color,
                          Vector2{quadUVs->At<Vector3>(i).x, quadUVs->At<Vector3>(i).y});
    helper->AddTriangle(start, start + 1, start + 2);
    helper->AddTriangle(start + 2, start + 3, start);
}

// Works on its own copy of the border. Left and right (x, z) are weighed against the width, bottom
// and top (y, w) against the height, which is why a pair lies two components apart.
Vector4 Image::FitBordersToRect(Vector4 border, Rect rect)
{
    const float sizes[2] = {rect.m_Width, rect.m_Height};
    float* components[4] = {&border.x, &border.y, &border.z, &border.w};
    for (int axis = 0; axis <= 1; ++axis)
    {
        const float combined = *components[axis] + *components[axis + 2];
        // Borders that fit stay as they are, and the test for zero keeps the division below from
        // dividing by nothing.
        if (combined != 0.0f && sizes[axis] < combined)
        {
            // Both sides shrink by the same factor: 80 and 80 in a width of 100 give 100 / 160 =
            // 0.625, so 50 each.
            const float scale = sizes[axis] / combined;
            *components[axis] *= scale;
            *components[axis + 2] *= scale;
        }
    }
    return border;
}

void Image::BuildSlicedMesh(VertexHelper* helper)
{
    // Without a border there is nothing to slice, and the image is stretched with its aspect
    // ignored. Past here the sprite is read unchecked, which counts on a border implying a sprite.
    if (!get_hasBorder())
    {
        BuildSimpleMesh(helper, false);
        return;
    }
    EnsureScratch();
    Sprite* sprite = get_activeSprite();
    const Vector4 outer = Sprites::DataUtility::GetOuterUV(sprite);
    const Vector4 inner = Sprites::DataUtility::GetInnerUV(sprite);
    const float ppu = get_pixelsPerUnit();
    const Vector4 pad = ImageScaled(Sprites::DataUtility::GetPadding(sprite), ppu);
    const Rect rect = GetPixelAlignedRect();
    // Scaled first, then fitted, because the rect is in units and the border in pixels.
    const Vector4 adj = FitBordersToRect(ImageScaled(sprite->get_border(), ppu), rect);

    scriptrt::TypedArray<Vector2>& v = *s_VertexEdges;
    scriptrt::TypedArray<Vector2>& u = *s_UvEdges;
    // Each entry packs an x edge and a y edge. 0 and 3 are the outer edges, inset by the padding,
    // 1 and 2 the inner ones. Borders of 50 and 50 across -50 to 50 give x edges -50, 0, 0, 50, so
    // the middle column has no width.
    v[0] = ImageOffset(Vector2{pad.x, pad.y}, rect);
    v[3] = ImageOffset(Vector2{rect.m_Width - pad.z, rect.m_Height - pad.w}, rect);
    v[1] = ImageOffset(Vector2{adj.x, adj.y}, rect);
    v[2] = ImageOffset(Vector2{rect.m_Width - adj.z, rect.m_Height - adj.w}, rect);
    // The uvs ignore any shrinking, so a fitted border shows its full strip of texture squeezed.
    u[0] = Vector2{outer.x, outer.y};
    u[1] = Vector2{inner.x, inner.y};
    u[2] = Vector2{inner.z, inner.w};
    u[3] = Vector2{outer.z, outer.w};

    const Color32 color = Color32::FromColor(get_color());
    helper->Clear();
    // Column by column from the left, bottom to top: quads 0 to 2 are the left column, 6 to 8 the
    // right.
    for (size_t x = 0; x < 3; ++x)
        for (size_t y = 0; y < 3; ++y)
        {
            if (!m_FillCenter && x == 1 && y == 1)
                continue;
            AddQuadFromCorners(helper, Vector2{v[x].x, v[y].y}, Vector2{v[x + 1].x, v[y + 1].y}, color,
                               Vector2{u[x].x, u[y].y}, Vector2{u[x + 1].x, u[y + 1].y});
        }
}

// Ends in one of three ways: a single quad repeated by the sampler, nothing at all, or a grid of
// centre tiles followed by border strips and corners. Tile counts are settled before any tile is
// added, so the budget bounds the work as well as the mesh.
void Image::BuildTiledMesh(VertexHelper* helper)
{
    Sprite* sprite = get_activeSprite();
    const bool live = IsAlive(sprite);
    Vector4 outer{}, inner{}, border{};
    Vector2 spriteSize{100.0f, 100.0f};
    if (live)
    {
        outer = Sprites::DataUtility::GetOuterUV(sprite);
        inner = Sprites::DataUtility::GetInnerUV(sprite);
        border = sprite->get_border();
        const Rect spriteRect = sprite->get_rect();
        spriteSize = Vector2{spriteRect.m_Width, spriteRect.m_Height};
    }
    const Rect rect = GetPixelAlignedRect();
    const float ppu = get_pixelsPerUnit();
    // A tile is the sprite less its borders: 32 pixels with borders of 1 give 30 units at one
    // pixel per unit. The unfitted border is used, so a small rect does not change the tile size.
    float tileWidth = (spriteSize.x - border.x - border.z) / ppu;
    float tileHeight = (spriteSize.y - border.y - border.w) / ppu;
    const Vector4 adj = FitBordersToRect(ImageScaled(border, ppu), rect);
    const Vector2 uvMin{inner.x, inner.y};
    const Vector2 uvMax{inner.z, inner.w};
    const float xMin = adj.x;
    const float xMax = rect.m_Width - adj.z;
    const float yMin = adj.y;
    const float yMax = rect.m_Height - adj.w;
    helper->Clear();
    // Borders that take up the whole sprite leave no tile, so one tile spans the centre.
    if (tileWidth <= 0.0f)
        tileWidth = xMax - xMin;
    if (tileHeight <= 0.0f)
        tileHeight = yMax - yMin;

    const Color32 color = Color32::FromColor(get_color());
    const bool hasBorder = get_hasBorder();
    // A sprite whose texture is gone has no repeating texture to leave the tiles to.
    const auto repeats = [](Texture* texture)
    { return IsAlive(texture) && static_cast<int32_t>(texture->get_wrapMode()) == kImageRepeatWrapMode; };
    // The sampler can only repeat a whole texture, so borders, a packed sprite or a texture that
    // does not repeat need real tiles.
    const bool tilePath = live && (hasBorder || sprite->get_packed() || !repeats(sprite->get_texture()));
    if (!tilePath)
    {
        // One quad whose uvs run past 1: the texture sampler repeats it.
        const Vector2 uvScale{(xMax - xMin) / tileWidth, (yMax - yMin) / tileHeight};
        // A scale of 3.125 takes uvs of 0 to 1 up to 3.125, just over three repeats. Without the
        // centre the helper stays empty.
        if (m_FillCenter)
            AddQuadFromCorners(helper, ImageOffset(Vector2{xMin, yMin}, rect), ImageOffset(Vector2{xMax, yMax}, rect),
                               color, Vector2{uvMin.x * uvScale.x, uvMin.y * uvScale.y},
                               Vector2{uvMax.x * uvScale.x, uvMax.y * uvScale.y});
        return;
    }

    // Rounded up to count the cut tile at the end: 75 units of 30-unit tiles make 3 columns.
    int64_t nW = ImageTileCount(std::ceil(static_cast<double>(xMax - xMin) / tileWidth));
    int64_t nH = ImageTileCount(std::ceil(static_cast<double>(yMax - yMin) / tileHeight));
    bool reduced = false;
    if (m_FillCenter)
    {
        // The borders add two rows and two columns to the grid.
        const int64_t quads = hasBorder ? (nW + 2) * (nH + 2) : nW * nH;
        if (quads > kImageMaxTiledQuads)
        {
            reduced = true;
            // Keeps the grid's proportions while width times height meets the budget. With
            // borders, 200 by 100 tiles give 202 / 102 and come out as 177 by 88.
            const double ratio = hasBorder ? static_cast<double>(nW + 2) / static_cast<double>(nH + 2)
                                           : static_cast<double>(nW) / static_cast<double>(nH);
            double targetH = std::sqrt(static_cast<double>(kImageMaxTiledQuads) / ratio);
            double targetW = ratio * targetH;
            if (hasBorder)
            {
                targetH -= 2.0;
                targetW -= 2.0;
            }
            nW = ImageTileCount(std::floor(targetW));
            nH = ImageTileCount(std::floor(targetH));
        }
    }
    else if (!hasBorder)
        return;
    else if ((nW + nH) * 8 + 16 >= 65001)
    {
        reduced = true;
        const double ratio = static_cast<double>(nW) / static_cast<double>(nH);
        // Each row and column has two strips and there are four corners, so 2 * (nW + nH) = 16246
        // strips plus 4 make 16250 quads, or 65000 vertices.
        const double targetH = 16246.0 / (2.0 * (ratio + 1.0));
        const double targetW = ratio * targetH;
        nW = ImageTileCount(std::floor(targetW));
        nH = ImageTileCount(std::floor(targetH));
    }
    if (reduced)
    {
        const std::string message =
            std::string(kImageTooManyTilesLead) + scriptrt::StringToUTF8(get_name()) + kImageTooManyTilesEnd;
        Debug::LogError(scriptrt::StringNew(message.c_str()), this);
        // Fewer tiles must still fill the centre, so they grow: 177 columns over 400 units are
        // about 2.26 wide instead of 2.
        tileWidth = (xMax - xMin) / static_cast<float>(nW);
        tileHeight = (yMax - yMin) / static_cast<float>(nH);
    }

    // The row's (or column's) far edge, cut at the limit with its uv cut to match.
    const auto span = [](int64_t index, float start, float tile, float limit, float uvLow, float uvHigh, float& a,
                         float& b, float& uv)
    {
        a = start + static_cast<float>(index) * tile;
        // Computed as the next tile computes its start, so neighbours share the very same edge and
        // no gap opens.
        b = start + static_cast<float>(index + 1) * tile;
        uv = uvHigh;
        if (b > limit)
        {
            // Needs the uncut b, so it comes before b is cut. A tile from 61 to 91 with the limit
            // at 76 shows half its uvs.
            uv = uvLow + (uvHigh - uvLow) * (limit - a) / (b - a);
            b = limit;
        }
    };
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0, clippedX = 0, clippedY = 0;
    if (m_FillCenter)
        for (int64_t j = 0; j < nH; ++j)
        {
            span(j, yMin, tileHeight, yMax, uvMin.y, uvMax.y, y1, y2, clippedY);
            for (int64_t i = 0; i < nW; ++i)
            {
                span(i, xMin, tileWidth, xMax, uvMin.x, uvMax.x, x1, x2, clippedX);
                AddQuadFromCorners(helper, ImageOffset(Vector2{x1, y1}, rect), ImageOffset(Vector2{x2, y2}, rect),
                                   color, uvMin, Vector2{clippedX, clippedY});
            }
        }
    if (!hasBorder)
        return;

    // One strip left and right per row, cut like the centre's rows so that the pattern lines up.
    // These are drawn with or without the centre.
    for (int64_t j = 0; j < nH; ++j)
    {
        span(j, yMin, tileHeight, yMax, uvMin.y, uvMax.y, y1, y2, clippedY);
        AddQuadFromCorners(helper, ImageOffset(Vector2{0.0f, y1}, rect), ImageOffset(Vector2{xMin, y2}, rect), color,
                           Vector2{outer.x, uvMin.y}, Vector2{uvMin.x, clippedY});
        AddQuadFromCorners(helper, ImageOffset(Vector2{xMax, y1}, rect), ImageOffset(Vector2{rect.m_Width, y2}, rect),
                           color, Vector2{uvMax.x, uvMin.y}, Vector2{outer.z, clippedY});
    }
    // The same along the bottom and top, one pair per column.
    for (int64_t i = 0; i < nW; ++i)
    {
        span(i, xMin, tileWidth, xMax, uvMin.x, uvMax.x, x1, x2, clippedX);
        AddQuadFromCorners(helper, ImageOffset(Vector2{x1, 0.0f}, rect), ImageOffset(Vector2{x2, yMin}, rect), color,
                           Vector2{uvMin.x, outer.y}, Vector2{clippedX, uvMin.y});
        AddQuadFromCorners(helper, ImageOffset(Vector2{x1, yMax}, rect), ImageOffset(Vector2{x2, rect.m_Height}, rect),
                           color, Vector2{uvMin.x, uvMax.y}, Vector2{clippedX, outer.w});
    }
    // The corners are neither repeated nor cut; each takes the uvs between the outer and inner
    // edges.
    AddQuadFromCorners(helper, ImageOffset(Vector2{0.0f, 0.0f}, rect), ImageOffset(Vector2{xMin, yMin}, rect), color,
                       Vector2{outer.x, outer.y}, Vector2{uvMin.x, uvMin.y});
    AddQuadFromCorners(helper, ImageOffset(Vector2{xMax, 0.0f}, rect), ImageOffset(Vector2{rect.m_Width, yMin}, rect),
                       color, Vector2{uvMax.x, outer.y}, Vector2{outer.z, uvMin.y});
    AddQuadFromCorners(helper, ImageOffset(Vector2{0.0f, yMax}, rect), ImageOffset(Vector2{xMin, rect.m_Height}, rect),
                       color, Vector2{outer.x, uvMax.y}, Vector2{uvMin.x, outer.w});
    AddQuadFromCorners(helper, ImageOffset(Vector2{xMax, yMax}, rect),
                       ImageOffset(Vector2{rect.m_Width, rect.m_Height}, rect), color, Vector2{uvMax.x, uvMax.y},
                       Vector2{outer.z, outer.w});
}
} // namespace VantoEngine::UI
