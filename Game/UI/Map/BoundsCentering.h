#pragma once

// Centres a content object's children on the own renderer: at start the children's bounds (relative to
// the content) are joined, and the content moves by minus half their width and up and forward by half
// their height and depth. Runs once. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class Renderer;
class Transform;
} // namespace VantoEngine

namespace Game
{
class BoundsCentering : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BoundsCentering)
public:
    // Scene data.
    VantoEngine::Transform* content = nullptr;
    // State.
    VantoEngine::Renderer* source = nullptr;
    VantoEngine::Bounds ownBounds;
    VantoEngine::Bounds contentBounds; // joined onto, never reset
    VantoEngine::Vector3 offset{0.0f, 0.0f, 0.0f};

    void Start();

    // A renderer's world bounds seen from `space` (the box round its eight corners there).
    static VantoEngine::Bounds BoundsIn(VantoEngine::Renderer* renderer, VantoEngine::Transform* space);
};
} // namespace Game
