// The image's filled drawing (a quad cut horizontally, vertically or by a radial sweep) and its alpha hit
// test, which lets raycasts through where the sprite texture is (nearly) transparent.

#include <cmath>
#include <cstdint>
#include <string>

#include "ScriptingAPI/Core/VantoException.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/VertexHelper.h"

namespace VantoEngine::UI
{
namespace
{
// A fill amount, or one part's share of it, below this draws nothing. A radial cut without invert
// that comes within this of 1 leaves the quad whole.
constexpr float kImageFillEpsilon = 0.001f;
// In radians: the angle that a fill of 1 sweeps about one corner in CutRadially.
constexpr float kImageQuarterTurn = 1.5707964f;

// Sets the quad of one half or quadrant: the fractions (fx0, fy0, fx1, fy1) of the box (x0, y0, x1, y1).
void ImageFillSetQuad(scriptrt::TypedArray<Vector3>& quad, Vector4 box, Vector4 fractions)
{
    const float xLow = Mathf::Lerp(box.x, box.z, fractions.x);
    const float xHigh = Mathf::Lerp(box.x, box.z, fractions.z);
    const float yLow = Mathf::Lerp(box.y, box.w, fractions.y);
    const float yHigh = Mathf::Lerp(box.y, box.w, fractions.w);
    // The order is bottom-left, top-left, top-right, bottom-right. CutCornerRadially finds a
    // corner's neighbours by stepping through it, and positions and uvs must share it so that both
    // are cut at the same places.
    quad[0] = Vector3{xLow, yLow, 0.0f};
    quad[1] = Vector3{xLow, yHigh, 0.0f};
    quad[2] = Vector3{xHigh, yHigh, 0.0f};
    quad[3] = Vector3{xHigh, yLow, 0.0f};
}

// A linear fill along one axis: keeps `amount` of the edges and uvs from the high end or the low end.
void ImageFillCutLinearly(float& low, float& high, float& uvLow, float& uvHigh, float amount, bool fromHigh)
{
    // Both spans are taken before an edge moves. With edges 0 and 100, uvs 0 and 1 and an amount
    // of 0.25, fromHigh moves the low edge to 75 and its uv to 0.75; otherwise the high edge goes
    // to 25 and its uv to 0.25.
    const float du = (uvHigh - uvLow) * amount;
    const float dw = (high - low) * amount;
    if (fromHigh)
    {
        low = high - dw;
        uvLow = uvHigh - du;
    }
    else
    {
        high = low + dw;
        uvHigh = uvLow + du;
    }
}

// Returns a reference, so that MapToSpriteSpace can rewrite its point one axis at a time.
float& ImageFillAxis(Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

// For a border, the axis gives the left or bottom side and the axis plus 2 the opposite one. The
// index must be 0 to 3.
float ImageFillAxis(const Vector4& v, int index)
{
    const float components[4] = {v.x, v.y, v.z, v.w};
    return components[index];
}
} // namespace

void Image::BuildFilledMesh(VertexHelper* helper, bool preserveAspect)
{
    // Clearing comes before the early return, so an amount under the limit leaves an empty mesh
    // instead of the previous one.
    helper->Clear();
    if (m_FillAmount < kImageFillEpsilon)
        return;
    EnsureScratch();
    Vector4 v = ComputeDrawingRect(preserveAspect);
    Sprite* sprite = get_activeSprite();
    // Without a live sprite the mesh is still built, with every uv at 0.
    Vector4 outer = IsAlive(sprite) ? Sprites::DataUtility::GetOuterUV(sprite) : Vector4{};
    const float amount = m_FillAmount;
    const Color32 color = Color32::FromColor(get_color());

    // Only origin 1 fills from the right or top. Any other value fills from the left or bottom, so
    // the linear methods need no range check.
    if (m_FillMethod == FillMethod::Horizontal)
        ImageFillCutLinearly(v.x, v.z, outer.x, outer.z, amount, m_FillOrigin == 1);
    else if (m_FillMethod == FillMethod::Vertical)
        ImageFillCutLinearly(v.y, v.w, outer.y, outer.w, amount, m_FillOrigin == 1);

    scriptrt::TypedArray<Vector3>& positions = *s_QuadPositions;
    scriptrt::TypedArray<Vector3>& uvs = *s_QuadUvs;
    // The linear cut is already in v and outer, so the full fractions give the finished quad; for
    // a radial method this is the uncut box.
    ImageFillSetQuad(positions, v, Vector4{0.0f, 0.0f, 1.0f, 1.0f});
    ImageFillSetQuad(uvs, outer, Vector4{0.0f, 0.0f, 1.0f, 1.0f});
    if (amount >= 1.0f || m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical)
    {
        AddQuadFromArrays(helper, s_QuadPositions, color, s_QuadUvs);
        return;
    }

    // An origin outside the four corners (stored unchecked by the setter) would cut about a corner the
    // quad does not have: such origins count as corner 0.
    const int32_t origin = m_FillOrigin >= 0 && m_FillOrigin <= 3 ? m_FillOrigin : 0;
    const bool clockwise = m_FillClockwise;
    if (m_FillMethod == FillMethod::Radial90)
    {
        if (CutRadially(s_QuadPositions, s_QuadUvs, amount, clockwise, origin))
            AddQuadFromArrays(helper, s_QuadPositions, color, s_QuadUvs);
    }
    else if (m_FillMethod == FillMethod::Radial180)
    {
        // The halves turn about the middle of one edge: bottom, left, top or right for origins 0
        // to 3. This picks the side number of the left or top half, so that side 0 is the half a
        // clockwise sweep covers first.
        const int32_t even = origin > 1 ? 1 : 0;
        for (int32_t side = 0; side < 2; ++side)
        {
            Vector4 f{};
            if (origin == 0 || origin == 2)
                f = side == even ? Vector4{0.0f, 0.0f, 0.5f, 1.0f} : Vector4{0.5f, 0.0f, 1.0f, 1.0f};
            else
                f = side == even ? Vector4{0.0f, 0.5f, 1.0f, 1.0f} : Vector4{0.0f, 0.0f, 1.0f, 0.5f};
            // The cut changes the shared arrays in place, so both must be set anew for each half.
            ImageFillSetQuad(positions, v, f);
            ImageFillSetQuad(uvs, outer, f);
            // At an amount of 0.75 clockwise, side 0 gets 1.5, clamped to 1, and side 1 gets 0.5.
            // The other direction swaps the two shares.
            const float value =
                clockwise ? amount * 2.0f - static_cast<float>(side) : amount * 2.0f - static_cast<float>(1 - side);
            // The corner is the one lying on the shared pivot. For origin 0 that is corner 3 of
            // the left half and corner 0 of the right half, both at the bottom middle.
            if (CutRadially(s_QuadPositions, s_QuadUvs, Mathf::Clamp01(value), clockwise, (side + origin + 3) % 4))
                AddQuadFromArrays(helper, s_QuadPositions, color, s_QuadUvs);
        }
    }
    else if (m_FillMethod == FillMethod::Radial360)
    {
        for (int32_t corner = 0; corner < 4; ++corner)
        {
            const bool left = corner == 0 || corner == 1;
            const bool bottom = corner == 0 || corner == 3;
            const Vector4 f{left ? 0.0f : 0.5f, bottom ? 0.0f : 0.5f, left ? 0.5f : 1.0f, bottom ? 0.5f : 1.0f};
            ImageFillSetQuad(positions, v, f);
            ImageFillSetQuad(uvs, outer, f);
            // The quadrant's place in the clockwise sweep: origin 0 starts at the bottom-left,
            // origin 1 at the bottom-right. At 0.3 clockwise, places 0 to 3 get 1.2, 0.2, -0.8 and
            // -1.8, so one quadrant is whole, one is cut and two are skipped.
            const int32_t k = (corner + origin) % 4;
            const float value =
                clockwise ? amount * 4.0f - static_cast<float>(k) : amount * 4.0f - static_cast<float>(3 - k);
            // The corner opposite a quadrant's outer one is the centre of the box, about which the
            // four cuts turn.
            if (CutRadially(s_QuadPositions, s_QuadUvs, Mathf::Clamp01(value), clockwise, (corner + 2) % 4))
                AddQuadFromArrays(helper, s_QuadPositions, color, s_QuadUvs);
        }
    }
}

bool Image::CutRadially(scriptrt::TypedArray<Vector3>* positions, scriptrt::TypedArray<Vector3>* uvs, float fill,
                        bool invert, int32_t corner)
{
    if (fill < kImageFillEpsilon)
        return false;
    // The cut angle is measured from the horizontal edge. A clockwise sweep starts at the vertical
    // edge for corners 0 and 2 but at the horizontal one for 1 and 3, hence the flip.
    if ((corner & 1) == 1)
        invert = !invert;
    // An inverted cut goes on even at a fill of 1; its angle is then 0, which moves no vertex.
    if (!invert && fill > 1.0f - kImageFillEpsilon)
        return true;
    float f = Mathf::Clamp01(fill);
    // Inverted, the kept wedge lies beyond the ray, so a fill of 0.25 puts the ray at 0.75 of the
    // quarter turn, 67.5 degrees.
    if (invert)
        f = 1.0f - f;
    const float angle = f * kImageQuarterTurn;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    CutCornerRadially(positions, c, s, invert, corner);
    CutCornerRadially(uvs, c, s, invert, corner);
    return true;
}

// Cuts along a ray from corner i0, with i2 opposite. It keeps the part between the horizontal edge
// and the ray, or with invert the part next to the vertical edge. For even corners i1 shares the
// vertical edge and i3 the horizontal one; for odd corners they trade places, so the two halves of
// the code mirror each other.
void Image::CutCornerRadially(scriptrt::TypedArray<Vector3>* points, float cos, float sin, bool invert, int32_t corner)
{
    scriptrt::TypedArray<Vector3>& p = *points;
    const size_t i0 = static_cast<size_t>(corner);
    const size_t i1 = static_cast<size_t>((corner + 1) % 4);
    const size_t i2 = static_cast<size_t>((corner + 2) % 4);
    const size_t i3 = static_cast<size_t>((corner + 3) % 4);
    if ((corner & 1) == 1)
    {
        if (sin > cos)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                p[i1].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
                p[i2].x = p[i1].x;
            }
        }
        else if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                p[i2].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
                p[i3].y = p[i2].y;
            }
        }
        else
        {
            cos = 1.0f;
            sin = 1.0f;
        }
        if (!invert)
            p[i3].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
        else
            p[i1].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
        return;
    }
    // Dividing by the larger value stretches the ray to the quad's border. About corner 0 of a
    // 100-unit square at 22.5 degrees, sin becomes 0.414: without invert p[1] and p[2] meet at
    // (100, 41.4), leaving a triangle.
    if (cos > sin)
    {
        sin /= cos;
        cos = 1.0f;
        if (!invert)
        {
            p[i1].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
            p[i2].y = p[i1].y;
        }
    }
    else if (sin > cos)
    {
        cos /= sin;
        sin = 1.0f;
        if (invert)
        {
            p[i2].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
            p[i3].x = p[i2].x;
        }
    }
    else
    {
        // On the diagonal the ray meets the opposite corner, so p[i2] stays put.
        cos = 1.0f;
        sin = 1.0f;
    }
    // This reads the axis of p[i2] that the branches above left alone, so their change does not
    // disturb it.
    if (invert)
        p[i3].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
    else
        p[i1].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
}

bool Image::AcceptsRaycastAt(Vector2 screenPoint, Camera* eventCamera)
{
    const float threshold = m_AlphaHitTestMinimumThreshold;
    // Returns before the texture is touched, so an unreadable texture does no harm at a threshold
    // of 0.
    if (threshold <= 0.0f)
        return true;
    if (threshold > 1.0f)
        return false;
    Sprite* sprite = get_activeSprite();
    if (!IsAlive(sprite))
        return true;
    Vector2 local{};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(get_rectTransform(), screenPoint, eventCamera,
                                                                  &local))
        return false;
    const Rect r = GetPixelAlignedRect();
    const Vector2 pivot = get_rectTransform()->get_pivot();
    // The converted point is relative to the pivot, while MapToSpriteSpace counts from the
    // bottom-left: with a width of 40 and a pivot of 0.5, -10 becomes 10.
    local.x += pivot.x * r.m_Width;
    local.y += pivot.y * r.m_Height;
    local = MapToSpriteSpace(local, r);

    const Rect tr = sprite->get_textureRect();
    Texture2D* texture = sprite->get_texture();
    // The sprite may cover only part of its texture, so the point is placed inside the texture
    // rectangle before dividing by the full size.
    const float u =
        Mathf::Lerp(tr.m_XMin, tr.m_XMin + tr.m_Width, local.x / tr.m_Width) / static_cast<float>(texture->get_width());
    const float v = Mathf::Lerp(tr.m_YMin, tr.m_YMin + tr.m_Height, local.y / tr.m_Height) /
                    static_cast<float>(texture->get_height());
    try
    {
        return texture->GetPixelBilinear(u, v).a >= threshold;
    }
    catch (...)
    {
        scriptrt::ManagedObject* error = scriptrt::CaughtException();
        // Only a VantoException becomes a log entry and an accepted click; anything else, or an
        // error with no managed object, is thrown on.
        if (error == nullptr || !scriptrt::ClassIsSubclassOf(error->GetClass(), VantoException::StaticClass(), false))
            throw;
        const std::string message = std::string(kImageAlphaHitTestLead) +
                                    scriptrt::StringToUTF8(static_cast<VantoException*>(error)->GetMessage()) +
                                    kImageAlphaHitTestEnd;
        Debug::LogError(scriptrt::StringNew(message.c_str()), this);
        return true;
    }
}

// Needs an active sprite, which AcceptsRaycastAt checks first.
Vector2 Image::MapToSpriteSpace(Vector2 local, Rect rect)
{
    Sprite* sprite = get_activeSprite();
    const Rect spriteRect = sprite->get_rect();
    if (m_Type == ImageType::Simple || m_Type == ImageType::Filled)
        return Vector2{local.x * spriteRect.m_Width / rect.m_Width, local.y * spriteRect.m_Height / rect.m_Height};

    const Vector4 border = sprite->get_border();
    const float ppu = get_pixelsPerUnit();
    const Vector4 adj = FitBordersToRect(Vector4{border.x / ppu, border.y / ppu, border.z / ppu, border.w / ppu}, rect);
    Vector2 sizes{rect.m_Width, rect.m_Height};
    Vector2 spriteSize{spriteRect.m_Width, spriteRect.m_Height};
    for (int axis = 0; axis <= 1; ++axis)
    {
        float& p = ImageFillAxis(local, axis);
        const float size = ImageFillAxis(sizes, axis);
        const float spriteExtent = ImageFillAxis(spriteSize, axis);
        const float lowBorder = ImageFillAxis(border, axis);
        const float highBorder = ImageFillAxis(border, axis + 2);
        const float lowFitted = ImageFillAxis(adj, axis);
        const float highFitted = ImageFillAxis(adj, axis + 2);
        if (p <= lowFitted)
            continue;
        if (size - p <= highFitted)
        {
            // The high border is matched from its far end: 95 on a 100-unit image of a 40-pixel
            // sprite becomes 35.
            p -= size - spriteExtent;
            continue;
        }
        // With 10-pixel borders on that image, 50 is halfway between 10 and 90 and so lands on 20
        // when sliced. Tiled, 55 is 45 past the border, which repeats every 20 to 5 and gives 15.
        if (m_Type == ImageType::Sliced)
            p = Mathf::Lerp(lowBorder, spriteExtent - highBorder, Mathf::InverseLerp(lowFitted, size - highFitted, p));
        else
            p = Mathf::Repeat(p - lowFitted, spriteExtent - lowBorder - highBorder) + lowBorder;
    }
    return local;
}
} // namespace VantoEngine::UI
