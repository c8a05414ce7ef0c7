/*
 * Shrinks and shifts a rect so that it stays inside the screen's safe area. Waking records the
 * size and position once; fitting and restoring both start from that record, so repeated fits do
 * not add up. Without a record or a rect transform, both leave the object untouched.
 */
#include "Game/UI/Foundation/SafeAreaLayout.h"

#include <algorithm>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
VantoEngine::RectTransform* SafeAreaLayout::Target()
{
    return dynamic_cast<VantoEngine::RectTransform*>(get_transform());
}

void SafeAreaLayout::Awake()
{
    // A later wake must not record again, or an already fitted rect would become the new baseline.
    if (VantoEngine::RectTransform* rect = Target(); rect != nullptr && !recorded)
    {
        storedSize = rect->get_sizeDelta();
        storedPosition = rect->get_anchoredPosition();
        recorded = true;
    }
}

void SafeAreaLayout::Restore()
{
    VantoEngine::RectTransform* rect = Target();
    if (rect == nullptr || !recorded)
        return;
    rect->set_sizeDelta(storedSize);
    rect->set_anchoredPosition(storedPosition);
}

void SafeAreaLayout::Fit()
{
    VantoEngine::RectTransform* rect = Target();
    if (rect == nullptr || !recorded)
        return;
    auto* canvas = GetComponentInParent<VantoEngine::Canvas>();
    // Screen edges are in pixels and the rect in canvas units, so a scale factor of 2 makes a
    // pixel half a unit. Without a live canvas or a positive scale, a pixel counts as one unit.
    const float scale = VantoEngine::IsAlive(canvas) ? canvas->get_scaleFactor() : 1.0f;
    const Placement placed = Inset(
        {storedSize, storedPosition}, ShellSafeArea(),
        {static_cast<float>(VantoEngine::Screen::get_width()), static_cast<float>(VantoEngine::Screen::get_height())},
        scale > 0.0f ? 1.0f / scale : 1.0f);
    rect->set_sizeDelta(placed.size);
    rect->set_anchoredPosition(placed.position);
}

VantoEngine::Rect SafeAreaLayout::ShellSafeArea()
{
    return {0.0f, 0.0f, static_cast<float>(VantoEngine::Screen::get_width()),
            static_cast<float>(VantoEngine::Screen::get_height())};
}

SafeAreaLayout::Placement SafeAreaLayout::Inset(Placement stored, VantoEngine::Rect safe, VantoEngine::Vector2 screen,
                                                float unitsPerPixel)
{
    const float left = std::max(0.0f, safe.get_x()) * unitsPerPixel;
    const float right = std::max(0.0f, screen.x - safe.get_xMax()) * unitsPerPixel;
    const float bottom = std::max(0.0f, safe.get_y()) * unitsPerPixel;
    const float top = std::max(0.0f, screen.y - safe.get_yMax()) * unitsPerPixel;
    // Half the difference between opposite insets moves the centre: 40 pixels on the left alone,
    // at 0.5 units a pixel, take 20 off the width and move the rect 10 right.
    return {{stored.size.x - left - right, stored.size.y - bottom - top},
            {stored.position.x + (left - right) / 2.0f, stored.position.y + (bottom - top) / 2.0f}};
}

SCRIPTRT_CLASS(SafeAreaLayout, "Game.dll", "Game", "SafeAreaLayout", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&SafeAreaLayout::Awake>("Awake");
}
} // namespace Game
