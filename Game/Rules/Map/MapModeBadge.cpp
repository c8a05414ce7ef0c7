/*
 * Switches a badge's own object and its detail object through one shared helper; set-up decides
 * which of two thresholds the zoom is held against.
 */
#include "Game/Rules/Map/MapModeBadge.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void MapModeBadge::SetShown(bool shown)
{
    NationComponent::SetActiveIfChanged(get_gameObject(), shown);
}

void MapModeBadge::OnZoomChanged(float zoom)
{
    // The comparison is strict: with a threshold of 0.5, a zoom of 0.49 shows the detail and 0.5
    // hides it.
    NationComponent::SetActiveIfChanged(detailObject, zoom < (touchInput ? touchZoomThreshold : zoomThreshold));
}

void MapModeBadge::Initialize(scriptrt::ManagedObject* setting)
{
    static_cast<void>(setting); // the badge kinds that need it read it
    // Without a current session touchInput keeps its value, false by default, which leaves
    // zoomThreshold in force.
    if (const GameSession* session = GameSession::GetCurrent())
        touchInput = session->UsesTouchInput();
}

SCRIPTRT_CLASS(MapModeBadge, "Game.dll", "Game", "MapModeBadge", VantoEngine::NovaBehaviour)
{
    c.AddField("detailObject", &MapModeBadge::detailObject);
    c.AddField("mode", &MapModeBadge::mode);
    c.AddField("extraModes", &MapModeBadge::extraModes);
    c.AddField("zoomThreshold", &MapModeBadge::zoomThreshold);
    c.AddField("touchZoomThreshold", &MapModeBadge::touchZoomThreshold);
}
} // namespace Game
