#include "Game/Rules/Map/MapModeBadge.h"

#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
namespace
{
void SetActiveIfChanged(VantoEngine::GameObject* gameObject, bool active)
{
    if (VantoEngine::IsAlive(gameObject) && gameObject->get_activeSelf() != active)
        gameObject->SetActive(active);
}
} // namespace

void MapModeBadge::SetShown(bool shown)
{
    SetActiveIfChanged(get_gameObject(), shown);
}

void MapModeBadge::OnZoomChanged(float zoom)
{
    SetActiveIfChanged(detailObject, zoom < (touchInput ? touchZoomThreshold : zoomThreshold));
}

void MapModeBadge::Initialize(scriptrt::ManagedObject* setting)
{
    static_cast<void>(setting); // the badge kinds that need it read it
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
