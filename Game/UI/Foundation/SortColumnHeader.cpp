/*
 * Turns clicks on a column header into sort requests and keeps its two marks in step with its
 * direction. The first click goes through ToggleDirection, and later ones through ResetUnlessKept,
 * which either repeats the request or returns the header to unsorted. Both paths that sort end in
 * Apply.
 */
#include "Game/UI/Foundation/SortColumnHeader.h"

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void SortColumnHeader::OnClick()
{
    if (toggleOnFirstClick && !clicked)
    {
        clicked = true;
        ToggleDirection();
        return;
    }
    // A later click does not flip the direction. With sortKey 0 the first click requests (0,
    // false), and the second sets keepSort, which ResetUnlessKept uses up to request (0, false)
    // again.
    keepSort = direction != kUnsorted;
    ResetUnlessKept();
}

void SortColumnHeader::ToggleDirection()
{
    if (direction == kUnsorted)
        direction = sortKey <= 0 ? kDescending : kAscending;
    else
        direction = direction == kAscending ? kDescending : kAscending;
    Apply();
}

void SortColumnHeader::Apply()
{
    NationComponent::SetActiveIfChanged(ascendingMarker, direction == kAscending);
    // Anything but ascending shows this mark, unsorted included, so callers set a direction before
    // coming here.
    NationComponent::SetActiveIfChanged(descendingMarker, direction != kAscending);
    if (sortRequested != nullptr)
        scriptrt::DelegateCall(sortRequested, sortKey, direction == kAscending);
}

void SortColumnHeader::ResetUnlessKept()
{
    if (!keepSort)
    {
        // Unsorted again, its next click sorts anew: a header reset by another column would otherwise
        // answer no click for the rest of the window's life.
        clicked = false;
        direction = kUnsorted;
        NationComponent::SetActiveIfChanged(ascendingMarker, false);
        NationComponent::SetActiveIfChanged(descendingMarker, false);
        return;
    }
    if (direction != kUnsorted)
    {
        // Cleared before Apply, so one keep covers one reset and the next one clears the header.
        keepSort = false;
        Apply();
    }
}

void SortColumnHeader::OnColumnChosen(int32_t column)
{
    if (column != sortKey)
        ResetUnlessKept();
}

SCRIPTRT_CLASS(SortRequest, "Game.dll", "Game", "SortRequest", scriptrt::Delegate)
{
    c.Sealed();
    // The signature must match the arguments Apply passes: the column, then whether it is
    // ascending.
    scriptrt::DelegateSignature<void(int32_t, bool)>::Add(c);
}

SCRIPTRT_CLASS(SortColumnHeader, "Game.dll", "Game", "SortColumnHeader", VantoEngine::NovaBehaviour)
{
    using Self = SortColumnHeader;
    c.AddField("sortKey", &Self::sortKey);
    c.AddField("ascendingMarker", &Self::ascendingMarker);
    c.AddField("descendingMarker", &Self::descendingMarker);
    c.AddField("toggleOnFirstClick", &Self::toggleOnFirstClick);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
