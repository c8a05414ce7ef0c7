#pragma once

// Selects a paged panel's tab by how near this object stands to it: the amount is 1 minus the vertical
// distance between the two in tab widths (plus this object's own width, when it has a size
// rectangle), clamped to 0..1, and each frame the tab is selected with it as the page's scroll value.
// Without a tab the amount stays as it was (1 at first). Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class RectTransform;
} // namespace VantoEngine

namespace Game
{
class PageTabButton;

class ProximityHighlighter : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProximityHighlighter)
public:
    // Scene data.
    VantoEngine::RectTransform* ownSize = nullptr; // optional
    // State.
    PageTabButton* target = nullptr;
    VantoEngine::RectTransform* targetRect = nullptr;
    float amount = 1.0f;

    void Awake();
    void Update();

    void SetTarget(PageTabButton* value);
    float ComputeAmount();
    float GetAmount() const { return amount; }
};
} // namespace Game
