/*
 * Holds the row pool and the selection that the council's lists share. EnsureRows makes rows that
 * know their list, a tapped row asks that list to select it, and Select records the row before
 * telling the council window. The highlight methods only set the background's colour.
 */
#include "Game/UI/Council/ResolutionListBase.h"

#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Graphic.h"

namespace Game
{
void ResolutionRowBase::OnClick()
{
    // EnsureRows sets the owner; a row made in another way ignores its tap.
    if (ownerList != nullptr)
        ownerList->Select(this);
}

void ResolutionRowBase::SetHighlight()
{
    if (background != nullptr)
        background->set_color(Authoring::Theme::kCouncilRowSelectedColour);
}

// Virtual because ProposableResolutionRow has a second resting colour for kinds that cannot be
// proposed.
void ResolutionRowBase::ClearHighlight()
{
    if (background != nullptr)
        background->set_color(Authoring::Theme::kCouncilRowColour);
}

void ResolutionListBase::EnsureRows(int32_t count)
{
    if (rowPrefab == nullptr || !VantoEngine::IsAlive(content))
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        ResolutionRowBase* row = VantoEngine::Object::Instantiate(rowPrefab, content->get_transform(), false);
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        // Set before the row joins the pool, so rows found there can pass on their taps and, in
        // ProposableResolutionRow, read the player from the list.
        row->ownerList = this;
        rows.push_back(row);
    }
}

void ResolutionListBase::Select(ResolutionRowBase* row)
{
    // Stored first, so that whatever the window runs in turn sees the new selection;
    // ProposableResolutionRow's Setup compares against it.
    selectedRow = row;
    if (window != nullptr)
        window->SelectRow(this, row);
}

// Static, so that ProposalPanel can use it without a list. Callers test the result for null.
ResolutionManager* ResolutionListBase::GetCouncil()
{
    return ResolutionManager::GetCurrent();
}

SCRIPTRT_CLASS(ResolutionRowBase, "Game.dll", "Game", "ResolutionRowBase", NationComponent)
{
    c.AddField("background", &ResolutionRowBase::background);
    c.AddField("iconContent", &ResolutionRowBase::iconContent);
    c.AddField("iconPrefab", &ResolutionRowBase::iconPrefab);
    c.AddMethod<&ResolutionRowBase::OnClick>("OnClick");
}

SCRIPTRT_CLASS(ResolutionListBase, "Game.dll", "Game", "ResolutionListBase", NationComponent)
{
    c.AddField("selectionMarker", &ResolutionListBase::selectionMarker);
    c.AddField("content", &ResolutionListBase::content);
    c.AddField("rowPrefab", &ResolutionListBase::rowPrefab);
}
} // namespace Game
