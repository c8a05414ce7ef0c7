/*
 * Creates an objective's link and registers its designer fields with the script runtime; the code
 * that reacts to a click lives elsewhere.
 */
#include "Game/Rules/Objectives/ObjectiveLink.h"

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ObjectiveLink* ObjectiveLink::New()
{
    auto* link = static_cast<ObjectiveLink*>(scriptrt::ObjectNew(StaticClass()));
    // Gives the tooltip an empty string in place of null. The other fields keep their header
    // defaults, so icon and linkObject stay null and windowKind is 0, the link window.
    link->tooltipText = scriptrt::StringNew("");
    return link;
}

SCRIPTRT_CLASS(ObjectiveLink, "Game.dll", "Game", "ObjectiveLink", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("interactive", &ObjectiveLink::interactive);
    c.AddField("icon", &ObjectiveLink::icon);
    c.AddField("hasTooltip", &ObjectiveLink::hasTooltip);
    c.AddField("tooltipText", &ObjectiveLink::tooltipText);
    c.AddField("navigates", &ObjectiveLink::navigates);
    c.AddField("navigationId", &ObjectiveLink::navigationId);
    c.AddField("linked", &ObjectiveLink::linked);
    c.AddField("opensWindow", &ObjectiveLink::opensWindow);
    c.AddField("windowKind", &ObjectiveLink::windowKind);
    c.AddField("linkObject", &ObjectiveLink::linkObject);
}
} // namespace Game
