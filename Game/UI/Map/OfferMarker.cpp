#include "Game/UI/Map/OfferMarker.h"

#include "Game/Diplomacy/Events/EventMarkerManager.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/WarIndicator.h"

namespace Game
{
void OfferMarker::SetOffer(EventOffer* value)
{
    offer = value;
    Refresh();
}

void OfferMarker::SetShown(bool value)
{
    shown = value;
    Refresh();
}

void OfferMarker::Refresh()
{
    const bool active = offer != nullptr && shown;
    if (active)
        ShowPlate(plate);
    NationComponent::SetActiveIfChanged(get_gameObject(), active);
}

void OfferMarker::OnPress()
{
    if (offer == nullptr || offer->manager == nullptr)
        return;
    // Held: taking the offer clears this marker (and its offer) before the manager is done with it.
    EventOffer* taken = offer;
    taken->Activate();
}

SCRIPTRT_CLASS(OfferMarker, "Game.dll", "Game", "OfferMarker", MapPointerTarget)
{
    c.AddField("plate", &OfferMarker::plate);
}
} // namespace Game
