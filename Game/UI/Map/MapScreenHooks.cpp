// The map's answers to the model: the event offers' markers on the capitals' labels, the province
// level markers on the labels of the provinces with level records.

#include "Game/Diplomacy/Events/EventMarkerManager.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Provinces/ProvinceLevel.h"
#include "Game/Rules/Provinces/ProvinceLevelRecords.h"
#include "Game/UI/Map/ProvinceLevelMarker.h"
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
ProvinceLevelMarker* LevelMarkerOf(const ProvinceView* view)
{
    ProvinceMarker* label = VantoEngine::IsAlive(const_cast<ProvinceView*>(view)) ? view->GetMarker() : nullptr;
    return label != nullptr && VantoEngine::IsAlive(label->levelMarker) ? label->levelMarker : nullptr;
}

// Every label (twin copies too) takes its province's record, or lets go of one it held.
void BindLevelMarkers(ProvinceLevelRecords* records)
{
    const MapModeController* map = MapModeController::GetCurrent();
    if (map == nullptr)
        return;
    for (const ProvinceView* view : map->GetViews())
        if (ProvinceLevelMarker* marker = LevelMarkerOf(view))
            marker->SetRecord(records != nullptr ? records->Find(view->GetProvince()) : nullptr);
}

void RefreshLevelMarker(ProvinceLevelRecord* record)
{
    const MapModeController* map = MapModeController::GetCurrent();
    if (map == nullptr || record == nullptr)
        return;
    for (const ProvinceView* view : map->GetViews())
        if (ProvinceLevelMarker* marker = LevelMarkerOf(view); marker != nullptr && marker->GetRecord() == record)
            marker->Refresh();
}
} // namespace

void InstallMap()
{
    EventMarkerManager::Screens.setOffer = &SetOffer;
    ProvinceLevelRecords::Screens.bindAll = &BindLevelMarkers;
    ProvinceLevelRecords::Screens.changed = &RefreshLevelMarker;
}

void ClearMap()
{
    EventMarkerManager::Screens.setOffer = nullptr;
    ProvinceLevelRecords::Screens = {};
}
} // namespace Game::ScreenHooks
