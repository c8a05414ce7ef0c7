#include "Game/Rules/Map/ProvinceSelection.h"

#include <algorithm>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
bool SelectionNationHolds(const Nation* nation, const Province* province)
{
    if (!Nation::IsAlive(const_cast<Nation*>(nation)))
        return false;
    const GameList<Province*>& provinces = nation->GetProvinces();
    return std::find(provinces.begin(), provinces.end(), province) != provinces.end();
}
} // namespace

ProvinceSelection* ProvinceSelection::New(MapModeController* mapModes)
{
    auto* selection = static_cast<ProvinceSelection*>(scriptrt::ObjectNew(StaticClass()));
    selection->mapModes = mapModes;
    if (mapModes != nullptr)
        selection->previousMode = mapModes->GetMode();
    return selection;
}

void ProvinceSelection::Begin(Nation* choosing)
{
    nation = choosing;
    if (mapModes == nullptr)
        return;
    mapModes->SetMode(MapModeController::ProvinceSelection);
    mapModes->SetProvinceSelection(this);
    mapModes->Refresh();
}

void ProvinceSelection::End()
{
    nation = nullptr;
    selected.clear();
    if (mapModes == nullptr)
        return;
    mapModes->SetMode(previousMode);
    previousMode = MapModeController::kDefaultMode;
    mapModes->SetProvinceSelection(nullptr);
}

bool ProvinceSelection::IsSelectable(const Province* province, bool ownOnly) const
{
    if (province == nullptr || province->IsCapital())
        return false;
    if (ownOnly)
        return SelectionNationHolds(nation, province);
    const Bloc* bloc = Nation::IsAlive(nation) ? nation->GetBloc() : nullptr;
    if (bloc != nullptr && !bloc->IsLedBy(nation))
        return SelectionNationHolds(nation, province);
    if (!Nation::IsAlive(nation))
        return false;
    bool result = false;
    for (const Nation* member : nation->GetBlocMemberList())
    {
        if (SelectionNationHolds(member, province))
            return true;
        if (member != nullptr && member->IsPlayer())
            result = !MapModeController::IsProtectedForPlayer(province);
    }
    return result;
}

SCRIPTRT_CLASS(ProvinceSelection, "Game.dll", "Game", "ProvinceSelection", scriptrt::ManagedObject) {}
} // namespace Game
