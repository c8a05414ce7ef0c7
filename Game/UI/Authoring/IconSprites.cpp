/*
 * Draws icons in code. ShapesOf turns an icon into a name and a list of simple shapes, and
 * IconSprite tests sample points in each pixel against that list, stores the covered share as the
 * alpha of a white pixel and wraps the result in a texture and a sprite. Shapes only add to each
 * other: none can cut a hole in another, which is why a ring is a kind of its own. Nothing is
 * cached, so asking twice makes two textures.
 */
#include "Game/UI/Authoring/IconSprites.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::Authoring
{
namespace
{
// Shapes are laid out on a 32-unit grid from the top left and drawn at twice that size, each pixel
// sampled four times a side so that edges are smooth.
constexpr int32_t kGrid = 32;
constexpr int32_t kScale = 2;
constexpr int32_t kSize = kGrid * kScale;
constexpr int32_t kSamples = 4;

// The six numbers change meaning with the kind: a box holds left, top, right and bottom, a
// triangle its three corners, a disc its centre and radius, a ring its centre, inner and outer
// radius. The functions below keep the order that Covers reads.
struct Shape
{
    enum Kind
    {
        Box,
        Triangle,
        Disc,
        Ring,
    } kind;
    float a, b, c, d, e, f;

    bool Covers(float x, float y) const
    {
        switch (kind)
        {
        case Box:
            return x >= a && x <= c && y >= b && y <= d;
        case Triangle:
        {
            // The cross product of an edge with the line to the point: its sign tells on which
            // side of the edge the point lies.
            const auto side = [x, y](float x0, float y0, float x1, float y1)
            { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); };
            const float s0 = side(a, b, c, d);
            const float s1 = side(c, d, e, f);
            const float s2 = side(e, f, a, b);
            // Inside means on the same side of all three edges. Either sign will do, so corners
            // may be listed in either direction: for the Play triangle the point (15, 16) gives
            // -100 three times and is covered.
            return (s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f) || (s0 <= 0.0f && s1 <= 0.0f && s2 <= 0.0f);
        }
        case Disc:
            return (x - a) * (x - a) + (y - b) * (y - b) <= c * c;
        case Ring:
        {
            const float squared = (x - a) * (x - a) + (y - b) * (y - b);
            return squared <= d * d && squared >= c * c;
        }
        }
        return false;
    }
};

constexpr Shape BoxOf(float left, float top, float right, float bottom)
{
    return {Shape::Box, left, top, right, bottom, 0.0f, 0.0f};
}
constexpr Shape TriangleOf(float x0, float y0, float x1, float y1, float x2, float y2)
{
    return {Shape::Triangle, x0, y0, x1, y1, x2, y2};
}
constexpr Shape DiscOf(float x, float y, float radius)
{
    return {Shape::Disc, x, y, radius, 0.0f, 0.0f, 0.0f};
}
constexpr Shape RingOf(float x, float y, float inner, float outer)
{
    return {Shape::Ring, x, y, inner, outer, 0.0f, 0.0f};
}

struct IconShapes
{
    const char* name;
    std::vector<Shape> shapes;
};

// A five-pointed star: a point over each pair of neighbouring inner corners, the inner pentagon as a fan.
std::vector<Shape> StarShapes()
{
    constexpr float kCentreX = 16.0f;
    // One unit below the middle of the grid, because the star reaches further up than down: the
    // top tip is at 17 - 14 = 3 and the lowest at about 17 + 11.3 = 28.3, leaving nearly equal
    // margins.
    constexpr float kCentreY = 17.0f;
    constexpr float kOuter = 14.0f;
    constexpr float kInner = 5.6f;
    const auto corner = [](float radius, float degrees)
    {
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        return std::pair{kCentreX + radius * std::cos(radians), kCentreY + radius * std::sin(radians)};
    };
    std::vector<Shape> shapes;
    for (int32_t k = 0; k < 5; ++k)
    {
        // With y growing downwards, -90 degrees points up: k = 0 puts the tip at (16, 3), and each
        // 72 degrees moves on clockwise.
        const float up = -90.0f + 72.0f * static_cast<float>(k);
        const auto [tipX, tipY] = corner(kOuter, up);
        // Inner corners sit halfway between tips, so the right corner of one point is the left
        // corner of the next.
        const auto [leftX, leftY] = corner(kInner, up - 36.0f);
        const auto [rightX, rightY] = corner(kInner, up + 36.0f);
        shapes.push_back(TriangleOf(tipX, tipY, leftX, leftY, rightX, rightY));
        shapes.push_back(TriangleOf(kCentreX, kCentreY, leftX, leftY, rightX, rightY));
    }
    return shapes;
}

// The name goes to both texture and sprite, and unit types look up their picture by it, so
// renaming one here can break that match.
IconShapes ShapesOf(Icon icon)
{
    switch (icon)
    {
    case Icon::Pause:
        return {"Pause", {BoxOf(9, 6, 14, 26), BoxOf(18, 6, 23, 26)}};
    case Icon::Play:
        return {"Play", {TriangleOf(10, 6, 10, 26, 25, 16)}};
    case Icon::Fast:
        return {"Fast", {TriangleOf(4, 7, 4, 25, 16, 16), TriangleOf(16, 7, 16, 25, 28, 16)}};
    case Icon::Nation:
    case Icon::Political:
        return {icon == Icon::Nation ? "Nation" : "Political", {BoxOf(7, 4, 9, 28), BoxOf(9, 6, 25, 17)}};
    case Icon::Diplomacy:
    case Icon::Relations:
        return {icon == Icon::Diplomacy ? "Diplomacy" : "Relations", {RingOf(12, 16, 5, 8), RingOf(20, 16, 5, 8)}};
    case Icon::War:
        return {"War",
                {BoxOf(15, 4, 17, 21), TriangleOf(15, 4, 17, 4, 16, 1), BoxOf(10, 20, 22, 23), BoxOf(15, 23, 17, 29)}};
    case Icon::MajorityGroup:
        return {"MajorityGroup", {DiscOf(16, 10, 4.5f), DiscOf(9, 21, 4.5f), DiscOf(23, 21, 4.5f)}};
    case Icon::Culture:
        return {"Culture",
                {TriangleOf(5, 10, 27, 10, 16, 3), BoxOf(8, 11, 11, 24), BoxOf(14.5f, 11, 17.5f, 24),
                 BoxOf(21, 11, 24, 24), BoxOf(6, 25, 26, 28)}};
    case Icon::Economy:
        return {"Economy", {RingOf(16, 16, 8, 11), BoxOf(15, 10, 17, 22)}};
    case Icon::Weight:
        return {"Weight", {BoxOf(6, 18, 11, 27), BoxOf(13.5f, 12, 18.5f, 27), BoxOf(21, 6, 26, 27)}};
    case Icon::Star:
        return {"Star", StarShapes()};
    case Icon::Disc:
        return {"Disc", {DiscOf(16, 16, 16)}};
    case Icon::Peace:
        // A ring round a stem whose two arms fall to the lower left and right.
        return {"Peace",
                {RingOf(16, 16, 10.5f, 13), BoxOf(15, 4, 17, 28), TriangleOf(15, 16, 17, 17.5f, 8, 26),
                 TriangleOf(8, 26, 9.5f, 27.5f, 17, 17.5f), TriangleOf(17, 16, 15, 17.5f, 24, 26),
                 TriangleOf(24, 26, 22.5f, 27.5f, 15, 17.5f)}};
    case Icon::Infantry:
        // A standing figure: head, body and legs.
        return {"Infantry", {DiscOf(16, 7, 4), BoxOf(12, 12, 20, 21), BoxOf(12, 21, 15, 29), BoxOf(17, 21, 20, 29)}};
    case Icon::Armour:
        // A tank: gun, turret, hull and tracks.
        return {"Armour",
                {BoxOf(17, 10, 29, 12), BoxOf(10, 8, 19, 15), BoxOf(4, 15, 28, 21), DiscOf(8, 24, 3.5f),
                 DiscOf(16, 24, 3.5f), DiscOf(24, 24, 3.5f)}};
    case Icon::Air:
        // An aeroplane seen from above, nose up.
        return {"Air",
                {BoxOf(14.5f, 3, 17.5f, 29), TriangleOf(16, 10, 2, 20, 30, 20), TriangleOf(16, 22, 9, 28, 23, 28)}};
    }
    // A value without a case above gets no shapes, which gives a fully transparent sprite and not
    // a null one.
    return {"Icon", {}};
}
} // namespace

VantoEngine::Sprite* IconSprite(Icon icon)
{
    const IconShapes drawn = ShapesOf(icon);
    scriptrt::TypedArray<VantoEngine::Color>* pixels =
        scriptrt::NewArray<VantoEngine::Color>(static_cast<size_t>(kSize * kSize));
    for (int32_t row = 0; row < kSize; ++row)
        for (int32_t column = 0; column < kSize; ++column)
        {
            int32_t covered = 0;
            for (int32_t sy = 0; sy < kSamples; ++sy)
                for (int32_t sx = 0; sx < kSamples; ++sx)
                {
                    // Takes the centre of each sub-cell, then divides by kScale to get grid units:
                    // column 0 samples x from 0.0625 to 0.4375, and column 63 ends at 31.9375, so
                    // samples stay inside the grid.
                    const float x = (static_cast<float>(column) + (static_cast<float>(sx) + 0.5f) / kSamples) / kScale;
                    const float y = (static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / kSamples) / kScale;
                    // A sample counts once however many shapes contain it, so overlaps cannot push
                    // alpha past 1; 8 covered of 16 gives 0.5.
                    if (std::any_of(drawn.shapes.begin(), drawn.shapes.end(),
                                    [x, y](const Shape& shape) { return shape.Covers(x, y); }))
                        ++covered;
                }
            // Texture rows count from the bottom; the shapes from the top.
            const auto index = static_cast<size_t>((kSize - 1 - row) * kSize + column);
            (*pixels)[index] = {1.0f, 1.0f, 1.0f, static_cast<float>(covered) / (kSamples * kSamples)};
        }
    VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(kSize, kSize);
    texture->set_name(scriptrt::StringNew(drawn.name));
    texture->SetPixels(pixels);
    texture->Apply();
    VantoEngine::Sprite* sprite = VantoEngine::Sprite::Create(texture, VantoEngine::Rect::New(0.0f, 0.0f, kSize, kSize),
                                                              VantoEngine::Vector2{0.5f, 0.5f});
    sprite->set_name(scriptrt::StringNew(drawn.name));
    return sprite;
}
} // namespace Game::Authoring
