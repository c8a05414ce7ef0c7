// The map's answers to the model: the event offers' markers on the capitals' labels.

#include "Game/Diplomacy/Events/EventMarkerManager.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
namespace
{
void SetOffer(ProvinceView* view, EventOffer* offer)
{
    ProvinceMarker* label = VantoEngine::IsAlive(view) ? view->GetMarker() : nullptr;
    if (label != nullptr)
        label->ShowOffer(offer);
}
} // namespace

void InstallMap()
{
    EventMarkerManager::Screens.setOffer = &SetOffer;
}

void ClearMap()
{
    EventMarkerManager::Screens.setOffer = nullptr;
}
} // namespace Game::ScreenHooks
