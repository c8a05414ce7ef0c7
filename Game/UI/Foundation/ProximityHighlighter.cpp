/*
 * Turns the vertical gap between this object and a tab into a selection amount, and passes it to
 * the tab every frame. SetTarget caches the tab's rectangle, which ComputeAmount needs, so Awake
 * sends a scene-assigned tab through it too.
 */
#include "Game/UI/Foundation/ProximityHighlighter.h"

#include <cmath>

#include "Game/UI/Foundation/PagedTabPanel.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace Game
{
void ProximityHighlighter::Awake()
{
    // A tab given as scene data gets its rectangle as SetTarget would.
    SetTarget(target);
}

void ProximityHighlighter::SetTarget(PageTabButton* value)
{
    target = value;
    targetRect =
        VantoEngine::IsAlive(target) ? dynamic_cast<VantoEngine::RectTransform*>(target->get_transform()) : nullptr;
}

float ProximityHighlighter::ComputeAmount()
{
    // Keeps the last amount when there is nothing to measure against.
    if (!VantoEngine::IsAlive(target) || !VantoEngine::IsAlive(targetRect))
        return amount;
    const float width = targetRect->get_sizeDelta().x;
    // A tab of no width has no near side: nothing is near it.
    if (!(width > 0.0f))
        return amount = 0.0f;
    float distance = std::fabs(targetRect->get_position().y - get_transform()->get_position().y) / width;
    if (VantoEngine::IsAlive(ownSize))
        distance += ownSize->get_sizeDelta().x / width;
    // For a tab 40 wide and 10 away, the distance is 10 / 40 = 0.25 and the amount 0.75. An own
    // width of 10 adds another 0.25 and leaves 0.5.
    amount = 1.0f - VantoEngine::Mathf::Clamp01(distance);
    return amount;
}

void ProximityHighlighter::Update()
{
    if (!VantoEngine::IsAlive(target))
        return;
    target->Select(ComputeAmount());
}

SCRIPTRT_CLASS(ProximityHighlighter, "Game.dll", "Game", "ProximityHighlighter", VantoEngine::NovaBehaviour)
{
    c.AddField("ownSize", &ProximityHighlighter::ownSize);
    c.AddField("target", &ProximityHighlighter::target);
    c.AddMethod<&ProximityHighlighter::Awake>("Awake");
    c.AddMethod<&ProximityHighlighter::Update>("Update");
}
} // namespace Game
