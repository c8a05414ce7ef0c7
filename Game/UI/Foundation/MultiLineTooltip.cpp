/*
 * Turns one tooltip text into rows of the shared tooltip panel. The text is split ahead of time
 * into a cached array, and filling the panel reads that array and not the text, so whoever changes
 * the text must split it again. A component inside a scroll view also checks its own position
 * against the viewport and gives up the panel once it lies outside. The item variant bypasses the
 * cached lines and takes its single row from its record.
 */
#include "Game/UI/Foundation/MultiLineTooltip.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void MultiLineTooltip::SetUp()
{
    // Skipping leaves out the base work too: no window registration, no text looked up from the
    // key, no session font.
    if (skipSetUp)
        return;
    NationComponent::SetUp();
    usePlayerNation = false;
}

void MultiLineTooltip::Start()
{
    RefreshLines();
    scrollView = GetComponentInParent<VantoEngine::UI::ScrollRect>();
}

void MultiLineTooltip::RefreshLines()
{
    // SplitLines needs a string, so a null text goes in as an empty one and yields a single empty
    // line.
    tooltipLines = SplitLines(tooltipText != nullptr ? tooltipText : scriptrt::StringNew(""));
}

bool MultiLineTooltip::FillTooltip()
{
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    scriptrt::String* empty = scriptrt::StringNew("");
    panel.ShowText(empty);
    if (!AreTooltipsEnabled())
        return false;
    scriptrt::String* marker = scriptrt::StringNew(kSeparatorMarker);
    TooltipLine* last = nullptr;
    const size_t count = tooltipLines != nullptr ? tooltipLines->Length() : 0;
    for (size_t i = 0; i < count; ++i)
    {
        scriptrt::String* entry = (*tooltipLines)[i];
        // `last` stays on the latest text line, so A, marker, B adds A, a separator for A, then B.
        // A marker in first place has no line to follow and is added as text.
        if (last != nullptr && scriptrt::StringEquals(entry, marker))
            panel.AddSeparator(last);
        else
            last = panel.AddLine(entry, nullptr, false);
    }
    return true;
}

void MultiLineTooltip::UpdateTooltipTimer()
{
    NationComponent::UpdateTooltipTimer();
    TooltipPanel* panel = GetTooltipPanel();
    // Only the component that anchors the panel may take it down here; another control's tooltip
    // is left alone.
    if (!VantoEngine::IsAlive(scrollView) || !VantoEngine::IsAlive(panel) || panel->GetAnchor() != get_gameObject())
        return;
    const VantoEngine::Vector3 position = get_transform()->get_position();
    lastPositionX = position.x;
    lastPositionY = position.y;
    if (!VantoEngine::RectTransformUtility::RectangleContainsScreenPoint(scrollView->get_viewport(),
                                                                         {lastPositionX, lastPositionY}))
    {
        panel->SetAnchor(nullptr);
        panel->Hide();
    }
}

void TwoKeyTooltip::SelectKey(bool set)
{
    tooltipKey = set ? keyWhenSet : keyWhenClear;
    tooltipText = Checked::Ref(TextTable::GetInstance(), "the text table").Get(tooltipKey);
    // The cached lines still hold the previous key's text until this runs.
    RefreshLines();
}

void ItemProgressTooltip::SetRecord(NationItemEntry* value)
{
    record = value;
    // The fill is the remainder: a progress fraction of 0.25 fills 0.75 of the bar.
    Checked::Ref(bar, "the progress bar").set_fillAmount(1.0f - Checked::Ref(value, "the item").GetProgressFraction());
}

bool ItemProgressTooltip::FillTooltip()
{
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    scriptrt::String* empty = scriptrt::StringNew("");
    if (!AreTooltipsEnabled())
    {
        panel.ShowText(empty);
        return false;
    }
    panel.Clear();
    panel.ShowText(empty);
    panel.AddLine(Checked::Ref(record, "the item").GetDescription(), nullptr, false);
    return true;
}

SCRIPTRT_CLASS(MultiLineTooltip, "Game.dll", "Game", "MultiLineTooltip", NationComponent)
{
    c.AddField("skipSetUp", &MultiLineTooltip::skipSetUp);
    c.AddMethod<&MultiLineTooltip::Start>("Start");
}

SCRIPTRT_CLASS(TwoKeyTooltip, "Game.dll", "Game", "TwoKeyTooltip", MultiLineTooltip)
{
    c.AddField("keyWhenSet", &TwoKeyTooltip::keyWhenSet);
    c.AddField("keyWhenClear", &TwoKeyTooltip::keyWhenClear);
}

SCRIPTRT_CLASS(ItemProgressTooltip, "Game.dll", "Game", "ItemProgressTooltip", MultiLineTooltip)
{
    c.AddField("bar", &ItemProgressTooltip::bar);
}
} // namespace Game
