#pragma once

// Sizes its rectangle from its own height on the parent: width |factor × 2y / divisor|, no height, so
// a bar drawn from the parent's middle reaches its local position. Written only when it changes.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class RectTransform;
} // namespace VantoEngine

namespace Game
{
class RectWidthFollower : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RectWidthFollower)
public:
    VantoEngine::RectTransform* rect = nullptr;
    float factor = 1.0f;
    float divisor = 1.0f;

    void Awake();
    void Update();
};
} // namespace Game
