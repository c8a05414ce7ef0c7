/*
 * Ties a widget to its HUD in Init, which stores the owner, collects the shown-nation widgets
 * beneath and fills the slot the scene data names. Refresh then works from that collected array,
 * so it reaches nothing before Init.
 */
#include "Game/UI/Hud/HudWidget.h"

#include "Game/UI/Foundation/ShownNationWidget.h"
#include "Game/UI/Hud/GameHud.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void HudWidget::Init(GameHud* owner)
{
    hud = owner;
    // True includes inactive children; ones added later are not in the array.
    shownWidgets = GetComponentsInChildren<ShownNationWidget>(true);
    if (!VantoEngine::IsAlive(owner))
        return;
    switch (slot)
    {
    case 0:
        owner->SetWidgetA(this);
        break;
    case 1:
        owner->SetWidgetB(this);
        break;
    case 2:
        owner->SetWidgetC(this);
        break;
    default:
        break;
    }
}

void HudWidget::Refresh()
{
    // Widgets destroyed since Init are skipped.
    for (size_t i = 0; shownWidgets != nullptr && i < shownWidgets->Length(); ++i)
        if (ShownNationWidget* widget = (*shownWidgets)[i]; VantoEngine::IsAlive(widget))
            widget->RefreshIfShown();
}

SCRIPTRT_CLASS(HudWidgetAnchor, "Game.dll", "Game", "HudWidgetAnchor", VantoEngine::NovaBehaviour)
{
    c.AddField("widgetKind", &HudWidgetAnchor::widgetKind);
}

SCRIPTRT_CLASS(HudWidget, "Game.dll", "Game", "HudWidget", VantoEngine::NovaBehaviour)
{
    c.AddField("startsHidden", &HudWidget::startsHidden);
    c.AddField("slot", &HudWidget::slot);
}
} // namespace Game
