#pragma once

// Keeps its object at the left or right edge of a renderer's world bounds (a counter beside a text
// whose width changes), at the renderer's height and depth plus offsets. Moves only when the place
// differs. Each frame while active; the label backplate also realigns it right after it moved the text,
// active or not. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Renderer;
class Transform;
} // namespace VantoEngine

namespace Game
{
class BoundsEdgeAnchor : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BoundsEdgeAnchor)
public:
    // Scene data.
    VantoEngine::Renderer* target = nullptr;
    bool rightEdge = true;
    float width = 0.0f;                            // the anchored object's own width, in its scale's units
    VantoEngine::Transform* scaleSource = nullptr; // whose x scale multiplies the width
    float yOffset = 0.0f;
    float zOffset = 0.0f;
    bool active = false;

    void Update();
    // Nothing without a live target.
    void Realign();
};
} // namespace Game
