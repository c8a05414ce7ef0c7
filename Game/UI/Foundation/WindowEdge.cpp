/*
 * Appends sixteen vertices and eight triangles to the mesh a graphic has filled, leaving the
 * graphic's own as they are. Set stores the look and marks the vertices dirty, so that the mesh is
 * rebuilt and passes through ModifyMesh again. ModifyMesh measures the vertices it is handed and
 * builds the strips from that extent.
 */
#include "Game/UI/Foundation/WindowEdge.h"

#include <algorithm>

#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/UIVertex.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/VertexHelper.h"

namespace Game
{
// Writing the fields directly does not ask for a rebuild.
void WindowEdge::Set(VantoEngine::Color edgeColour, float edgeWidth)
{
    colour = edgeColour;
    width = edgeWidth;
    SetGraphicVerticesDirty();
}

void WindowEdge::ModifyMesh(VantoEngine::UI::VertexHelper* helper)
{
    const int32_t count = helper->get_vertexCount();
    if (!IsActive() || count == 0 || width <= 0.0f)
        return;
    // The graphic's extent and the middle of its sprite, so the strips sample its plain face and not a
    // corner of a sliced sprite.
    VantoEngine::UIVertex vertex{};
    helper->ReadVertex(vertex, 0);
    // Starts from the first vertex and not from zero, which would stretch the extent to the
    // origin.
    float left = vertex.position.x, right = left, bottom = vertex.position.y, top = bottom;
    VantoEngine::Vector2 uvLow = vertex.uv0, uvHigh = uvLow;
    for (int32_t i = 1; i < count; ++i)
    {
        VantoEngine::UIVertex next{};
        helper->ReadVertex(next, i);
        left = std::min(left, next.position.x);
        right = std::max(right, next.position.x);
        bottom = std::min(bottom, next.position.y);
        top = std::max(top, next.position.y);
        uvLow = {std::min(uvLow.x, next.uv0.x), std::min(uvLow.y, next.uv0.y)};
        uvHigh = {std::max(uvHigh.x, next.uv0.x), std::max(uvHigh.y, next.uv0.y)};
    }
    vertex.uv0 = {(uvLow.x + uvHigh.x) / 2.0f, (uvLow.y + uvHigh.y) / 2.0f};
    // The band keeps the graphic's own transparency, as the graphic's colour carries it.
    VantoEngine::Color32 band = VantoEngine::Color32::FromColor(colour);
    // Multiplied as 32-bit integers: 128 times 128 is 16384, over 255 gives 64.
    band.a = static_cast<uint8_t>(static_cast<int32_t>(band.a) * static_cast<int32_t>(vertex.color.a) / 255);
    vertex.color = band;

    // For a graphic from 0,0 to 100,50 and width 2, the bottom strip spans -2,-2 to 102,0 and the
    // left one -2,0 to 0,50, so no corner is blended twice.
    const float w = width;
    // Bottom and top run across the corners; the sides stand between them.
    const float strips[4][4] = {{left - w, bottom - w, right + w, bottom},
                                {left - w, top, right + w, top + w},
                                {left - w, bottom, left, top},
                                {right, bottom, right + w, top}};
    for (const auto& strip : strips)
    {
        // Read anew for each strip, as the one before added four vertices.
        const int32_t first = helper->get_vertexCount();
        const float corners[4][2] = {
            {strip[0], strip[1]}, {strip[0], strip[3]}, {strip[2], strip[3]}, {strip[2], strip[1]}};
        for (const auto& corner : corners)
        {
            vertex.position.x = corner[0];
            vertex.position.y = corner[1];
            helper->AddVertex(vertex);
        }
        helper->AddTriangle(first, first + 1, first + 2);
        helper->AddTriangle(first + 2, first + 3, first);
    }
}

SCRIPTRT_CLASS(WindowEdge, "Game.dll", "Game", "WindowEdge", VantoEngine::UI::BaseMeshEffect)
{
    using Self = WindowEdge;
    c.AddField("colour", &Self::colour);
    c.AddField("width", &Self::width);
    c.AddMethod<static_cast<void (Self::*)(VantoEngine::UI::VertexHelper*)>(&Self::ModifyMesh)>(
        "ModifyMesh", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
