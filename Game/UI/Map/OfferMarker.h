#pragma once

// The event-offer marker on a nation's capital label: shown exactly while it holds an offer and the
// offer manager shows markers in the current map mode. A tap on it takes the offer of its nation
// (through the manager, so that a tap on an offer gone since still opens its event). Main thread only.

#include "Game/UI/Map/MapPointerTarget.h"

namespace Game
{
class EventOffer;
class FilledSpriteQuad;

class OfferMarker : public MapPointerTarget
{
    SCRIPTRT_MANAGED_CLASS(OfferMarker)
public:
    // Scene data.
    FilledSpriteQuad* plate = nullptr;
    // State.
    EventOffer* offer = nullptr;
    bool shown = false;

    // Stores the offer (or none) and refreshes.
    void SetOffer(EventOffer* value);
    void SetShown(bool value);
    EventOffer* GetOffer() const { return offer; }
    // The object is active exactly with an offer while shown.
    void Refresh();
    void OnPress() override;
};
} // namespace Game
