#pragma once

// Lays renderers side by side along the object's right axis, each as wide as its world bounds (scaled
// and padded), the row shifted left by a share of its previous width. Inactive items take no room. A
// row of a single item counts as no width, so the next arrangement starts at 0. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Renderer;
} // namespace VantoEngine

namespace Game
{
class RowLayout : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RowLayout)
public:
    // Scene data.
    scriptrt::List<VantoEngine::Renderer*>* items = nullptr;
    float widthFactor = 1.0f;
    float widthPadding = 1.0f;
    float upOffset = 1.0f;
    float forwardOffset = 0.0f;
    float centreFactor = 0.25f;
    // State.
    float rowWidth = 0.0f;

    void Arrange();
};
} // namespace Game
