#pragma once

// The war markers of the nations whose army is active: each is the war mark of its nation's capital
// label, so that it lies in the map's label layer (the HUD and every window draw over it) beside the
// owner's image, clear of the name. The layer keeps the nations wanted and shows the mark of each one's
// capital of now (a new capital's label takes it over; none shows without a capital or label); a
// nation no longer wanted, or the layer's end, hides its mark. The war module host sets the markers
// through its screen hook; the first layer of the war module window is the one it reaches.

#include <cstdint>

#include "Game/Model/Base/OrderedMap.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class Nation;
class ProvinceMarker;

class WarMarkerLayer : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(WarMarkerLayer)
public:
    void SetMarker(Nation* nation, bool wanted);
    // Engine message: each wanted nation's mark on its capital's label of now.
    void LateUpdate();
    // Engine message: every mark the layer shows hidden.
    void OnDestroy();
    // The mark shown for the nation, or null (not wanted, or no capital label).
    VantoEngine::GameObject* FindMarker(const Nation* nation) const;
    bool IsWanted(const Nation* nation) const { return markers.Contains(nation); }
    // The nations wanted.
    int32_t GetMarkerCount() const { return markers.Count(); }

private:
    // The nation's capital label with a war marker; null without one.
    static ProvinceMarker* CapitalLabel(const Nation* nation);
    // The nation's mark moved to its capital's label (the one shown before hidden).
    void Follow(const Nation* nation);

    OrderedMap<const Nation*, ProvinceMarker*> markers; // wanted nation -> the label showing its marker
};
} // namespace Game
