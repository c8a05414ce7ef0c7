/*
 * Decides for each raycast whether the frame takes it, and closes the rings when a click lands. A
 * point counts only while the menu is open, inside the disc, and over an active control that is
 * drawn under the frame; otherwise the filter says no and the ray goes on to what lies below. The
 * click handler relies on that filter and tests nothing again.
 */
#include "Game/UI/ActionRing/RingFrame.h"

#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/DrawOrder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/EventSystem/EventReceivers.h"

namespace Game
{
bool RingFrame::AcceptsRaycastAt(VantoEngine::Vector2 screenPoint, VantoEngine::Camera* eventCamera)
{
    if (!VantoEngine::IsAlive(menu) || !menu->IsOpen())
        return false;
    // The frame's square corners lie outside the drawn disc: what shows there is what lies under it.
    const VantoEngine::Vector3 centre = get_transform()->get_position();
    // The frame's world position is used as a screen point, which needs a canvas whose units are
    // screen pixels.
    const VantoEngine::Vector2 offset{screenPoint.x - centre.x, screenPoint.y - centre.y};
    const float radius = menu->GetFrameRadius();
    // Squares are compared to spare the root: with radius 100 the offset (60, 80) gives 10000 and
    // is still inside, while (80, 80) gives 12800 and falls through.
    if (offset.x * offset.x + offset.y * offset.y > radius * radius)
        return false;
    scriptrt::List<VantoEngine::UI::Selectable*>* controls = VantoEngine::UI::Selectable::get_registeredSelectables();
    for (int32_t i = 0; controls != nullptr && i < controls->Count(); ++i)
    {
        VantoEngine::UI::Selectable* control = (*controls)[i];
        if (!VantoEngine::IsAlive(control) || !control->get_isActiveAndEnabled())
            continue;
        // The cast takes for granted that a registered control sits on a RectTransform, as UI
        // objects do.
        auto* rect = static_cast<VantoEngine::RectTransform*>(control->get_transform());
        // The cheap test first: most controls lie elsewhere.
        if (VantoEngine::RectTransformUtility::RectangleContainsScreenPoint(rect, screenPoint, eventCamera) &&
            DrawOrder::IsDrawnUnder(rect, get_transform()))
            return true;
    }
    return false;
}

void RingFrame::OnPointerClick(VantoEngine::UI::PointerEventData*)
{
    MapActionMenu::CloseAll();
}

SCRIPTRT_CLASS(RingFrame, "Game.dll", "Game", "RingFrame", VantoEngine::NovaBehaviour)
{
    using Self = RingFrame;
    c.Interface(VantoEngine::IRaycastFilter::StaticClass());
    c.Interface(VantoEngine::UI::IPointerClickReceiver::StaticClass());
    c.AddField("menu", &Self::menu);
    c.AddMethod<&Self::AcceptsRaycastAt>(VantoEngine::kRaycastFilterMember,
                                         scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::OnPointerClick>("OnPointerClick", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
