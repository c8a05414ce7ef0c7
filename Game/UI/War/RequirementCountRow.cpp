/*
 * Turns pointer enter and exit on a row into calls on its panel, which shows and hides the
 * breakdown; the row only hands over its item and forLauncher.
 */
#include "Game/UI/War/RequirementCountRow.h"

#include "Game/UI/War/OperationRequirementsPanel.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void RequirementCountRow::OnHover(bool hovered)
{
    if (!VantoEngine::IsAlive(panel))
        return;
    if (hovered)
        panel->ShowBreakdown(item, forLauncher);
    else
        panel->HideTooltip();
}

SCRIPTRT_CLASS(RequirementCountRow, "Game.dll", "Game", "RequirementCountRow", VantoEngine::NovaBehaviour)
{
    using Self = RequirementCountRow;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // The C++ class derives from NovaBehaviour alone, so these two lines are what declare the
    // pointer interfaces to the runtime.
    c.Interface(VantoEngine::UI::IPointerEnterReceiver::StaticClass());
    c.Interface(VantoEngine::UI::IPointerExitReceiver::StaticClass());
    c.AddField("icon", &Self::icon);
    c.AddField("valueLabel", &Self::valueLabel);
    c.AddMethod<&Self::OnPointerEnter>("OnPointerEnter", kHook);
    c.AddMethod<&Self::OnPointerExit>("OnPointerExit", kHook);
}
} // namespace Game
