/*
 * Brings a list item to rest on a mark by changing the panel's local height. OffsetTo measures the
 * gap between an item and the mark, and MovePanel adds all or part of that gap to the panel. Start
 * takes the scroll rect and snaps at once; after that Update closes the gap a little per frame,
 * unless the player holds the list. Update, Step and SnapToElement share `target`: Step sets it,
 * the other two clear it, and while it is -1 the nearest item decides.
 */
#include "Packages/UiExtensions/SnapScroller.h"

#include <cmath>

#include "Packages/UiExtensions/ScrollerItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/ScrollRect.h"

namespace UiExtensions
{
SnapScroller* SnapScroller::New(VantoEngine::RectTransform* panel, scriptrt::List<VantoEngine::GameObject*>* items,
                                VantoEngine::RectTransform* centre)
{
    auto* scroller = static_cast<SnapScroller*>(scriptrt::ObjectNew(StaticClass()));
    scroller->panel = panel;
    // The list pointer itself is kept, not a copy of the list, so items added to it later take
    // part.
    scroller->items = items;
    scroller->centre = centre;
    return scroller;
}

void SnapScroller::Start()
{
    if (!VantoEngine::IsAlive(panel))
        return;
    VantoEngine::Transform* parent = panel->get_parent();
    // The search starts at the panel's parent, so a scroll rect on the panel itself is not picked
    // up.
    scrollRect =
        parent != nullptr ? parent->get_gameObject()->GetComponentInParent<VantoEngine::UI::ScrollRect>() : nullptr;
    if (VantoEngine::IsAlive(scrollRect))
    {
        scrollRect->set_content(panel);
        scrollRect->set_horizontal(false);
        scrollRect->set_vertical(true);
        // The items stand outside the panel's own rectangle: bounds would pull the list back.
        scrollRect->set_movement(VantoEngine::UI::ScrollMovement::Unbounded);
    }
    SnapToElement(GetNearestIndex());
}

int32_t SnapScroller::Count() const
{
    return items != nullptr ? items->Count() : 0;
}

bool SnapScroller::IsHeld()
{
    if (!VantoEngine::IsAlive(scrollRect))
        return false;
    // Speed counts in both directions: with a limit of 20, a vertical velocity of -35 still means
    // held, while -15 lets the easing begin.
    return scrollRect->m_Dragging || std::fabs(scrollRect->get_velocity().y) > kGlideSpeed;
}

void SnapScroller::Update(float deltaTime)
{
    if (Count() == 0 || !VantoEngine::IsAlive(panel) || !VantoEngine::IsAlive(centre))
        return;
    if (IsHeld())
    {
        // The player has the list: a scroll asked for before is forgotten.
        target = -1;
        return;
    }
    const int32_t index = target >= 0 ? target : GetNearestIndex();
    const float offset = OffsetTo(index);
    if (std::fabs(offset) <= kRestDistance)
    {
        // The last step covers the whole remainder, so the panel ends exactly on the mark instead
        // of creeping towards it.
        MovePanel(offset);
        target = -1;
        return;
    }
    // A frame of 0.02 s gives a share of 0.24: from 100 units away the panel moves 24 and leaves
    // 76. A long frame of 0.1 s would give 1.2, which is cut to 1 so that the panel cannot
    // overshoot.
    const float share = deltaTime * kEaseRate;
    MovePanel(offset * (share < 1.0f ? (share > 0.0f ? share : 0.0f) : 1.0f));
}

scriptrt::String* SnapScroller::GetResult()
{
    const int32_t index = GetNearestIndex();
    // A negative index covers an empty list, a dead panel or centre, and a list whose items are
    // all dead.
    if (index < 0)
        return scriptrt::StringNew("");
    VantoEngine::GameObject* item = (*items)[index];
    auto* marked = VantoEngine::IsAlive(item) ? item->GetComponent<ScrollerItem>() : nullptr;
    return VantoEngine::IsAlive(marked) ? marked->GetText() : scriptrt::StringNew("");
}

void SnapScroller::SnapToElement(int32_t index)
{
    const int32_t count = Count();
    if (count == 0 || !VantoEngine::IsAlive(panel) || !VantoEngine::IsAlive(centre))
        return;
    // With five items, 7 becomes 4 and -1 becomes 0. Start may pass the -1 of GetNearestIndex;
    // item 0 is then dead and OffsetTo answers 0, so nothing moves.
    index = index < 0 ? 0 : index >= count ? count - 1 : index;
    MovePanel(OffsetTo(index));
    target = -1;
    if (VantoEngine::IsAlive(scrollRect))
        scrollRect->Halt();
}

void SnapScroller::Step(int32_t by)
{
    const int32_t count = Count();
    if (count == 0)
        return;
    // From the item already asked for, so that two quick presses move two items.
    const int32_t from = target >= 0 ? target : GetNearestIndex();
    const int32_t to = from + by;
    target = to < 0 ? 0 : to >= count ? count - 1 : to;
    // A glide still above kGlideSpeed would make the next Update treat the list as held and drop
    // the target just set.
    if (VantoEngine::IsAlive(scrollRect))
        scrollRect->Halt();
}

int32_t SnapScroller::GetNearestIndex()
{
    const int32_t count = Count();
    if (count == 0 || !VantoEngine::IsAlive(panel) || !VantoEngine::IsAlive(centre))
        return -1;
    int32_t nearest = -1;
    float best = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        if (!VantoEngine::IsAlive((*items)[i]))
            continue;
        const float distance = std::fabs(OffsetTo(i));
        // `best` means something only once `nearest` is set, hence the first test. The strict
        // comparison lets the earlier item win when two are equally far.
        if (nearest < 0 || distance < best)
        {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

float SnapScroller::OffsetTo(int32_t index)
{
    VantoEngine::GameObject* item = (*items)[index];
    // A dead item counts as already on the mark, so the panel stays where it is.
    if (!VantoEngine::IsAlive(item))
        return 0.0f;
    // Both heights in the panel's parent's space, where the panel moves.
    VantoEngine::Transform* space = panel->get_parent();
    const VantoEngine::Vector3 mark = centre->get_position();
    const VantoEngine::Vector3 at = item->get_transform()->get_position();
    const float markY = space != nullptr ? space->InverseTransformPoint(mark).y : mark.y;
    const float itemY = space != nullptr ? space->InverseTransformPoint(at).y : at.y;
    // With the mark at 100 and the item at 40 the result is 60: the panel goes up by 60 and
    // carries the item with it. A negative result moves it down.
    return markY - itemY;
}

void SnapScroller::MovePanel(float by)
{
    VantoEngine::Vector3 position = panel->get_localPosition();
    position.y += by;
    panel->set_localPosition(position);
}

SCRIPTRT_CLASS(SnapScroller, "Game.dll", "UiExtensions", "SnapScroller", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddMethod<&SnapScroller::Start>("Start");
    c.AddMethod<&SnapScroller::Update>("Update");
    c.AddMethod<&SnapScroller::GetResult>("GetResults");
    c.AddMethod<&SnapScroller::SnapToElement>("SnapToElement");
    c.AddMethod<&SnapScroller::ScrollUp>("ScrollUp");
    c.AddMethod<&SnapScroller::ScrollDown>("ScrollDown");
}
} // namespace UiExtensions
