#pragma once

// One elbow line of an item tree between two rectangles: a first segment leaving the from side, a
// second one across, and an end segment into the to side, with an arrow at the end. Either horizontal
// first or vertical first. The segments are plain rectangles (UI images) with their pivot at the top
// left; the connector lays them out once when it becomes active in play, every frame without the
// game's panel registry (while authoring). Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class RectTransform;
class Transform;
} // namespace VantoEngine

namespace Game
{
class TreeConnector : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TreeConnector)
public:
    // Sides of a rectangle; any other value is the rectangle's position itself.
    static constexpr int32_t kRight = 0;
    static constexpr int32_t kLeft = 1;
    static constexpr int32_t kBottom = 2;
    static constexpr int32_t kTop = 3;

    // Scene data.
    VantoEngine::RectTransform* from = nullptr;
    VantoEngine::RectTransform* to = nullptr;
    bool horizontalFirst = true;
    VantoEngine::RectTransform* firstSegment = nullptr;
    VantoEngine::RectTransform* secondSegment = nullptr;
    VantoEngine::RectTransform* verticalEndSegment = nullptr;
    VantoEngine::RectTransform* horizontalEndSegment = nullptr;
    VantoEngine::Transform* arrow = nullptr;
    float bendRatio = 0.5f;
    int32_t fromSide = kRight;
    float fromFraction = 0.5f;
    int32_t toSide = kLeft;
    float toFraction = 0.5f;
    bool align = false;
    VantoEngine::Vector3 arrowRight{0.0f, 0.0f, 0.0f};
    VantoEngine::Vector3 arrowLeft{0.0f, 0.0f, 180.0f};
    VantoEngine::Vector3 arrowUp{0.0f, 0.0f, 90.0f};
    VantoEngine::Vector3 arrowDown{0.0f, 0.0f, -90.0f};
    // State.
    bool refreshed = false;

    void Update();
    // Nothing without both ends; else the segments of the mode shown and laid out.
    void Refresh();
    // The point on a side of a rectangle whose position is its top-left corner: the fraction runs down
    // the left and right sides and along the top and bottom.
    static VantoEngine::Vector3 GetSidePoint(int32_t side, float fraction, VantoEngine::Vector3 position,
                                             VantoEngine::Vector2 size, VantoEngine::Vector2 scale);

private:
    // The page the connector lies in: its points are reckoned in the page's own units, so the canvas's
    // scale and the window's zoom move the line with the nodes.
    VantoEngine::Transform* Space();
    void LayOutHorizontalFirst();
    void LayOutVerticalFirst();
};
} // namespace Game
