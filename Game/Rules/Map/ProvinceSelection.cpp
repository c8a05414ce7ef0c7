/*
 * Runs one release choice from New through Begin and the taps to Confirm or End. New captures the
 * map mode and the session's camera and relations; Begin hands this object to the mode controller
 * and listens to the camera's taps, which toggle entries in `selected`. IsSelectable serves both
 * the taps and Confirm, which asks it again because ownership can change between the two. A
 * successful Confirm finishes through End, which restores the mode and stops the listening.
 */
#include "Game/Rules/Map/ProvinceSelection.h"

#include <algorithm>
#include <limits>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ProvinceSelectionScreens ProvinceSelection::Screens;

namespace
{
// Searches the nation's own province list instead of asking the province for its owner. A null or
// dead nation holds nothing, so bloc members can be passed in unchecked.
bool SelectionNationHolds(const Nation* nation, const Province* province)
{
    if (!Nation::IsAlive(nation))
        return false;
    const GameList<Province*>& provinces = nation->GetProvinces();
    return std::find(provinces.begin(), provinces.end(), province) != provinces.end();
}

void SelectionClicked(scriptrt::ManagedObject* listener, ProvinceView* view)
{
    static_cast<ProvinceSelection*>(listener)->OnProvinceClicked(view);
}

// The stored pointer can outlive the camera's object, so Begin and End both fetch the camera
// through this test and skip the taps when it is gone.
MapCameraController* SelectionCamera(MapCameraController* camera)
{
    return VantoEngine::IsAlive(camera) ? camera : nullptr;
}
} // namespace

ProvinceSelection* ProvinceSelection::New(MapModeController* mapModes)
{
    auto* selection = static_cast<ProvinceSelection*>(scriptrt::ObjectNew(StaticClass()));
    selection->mapModes = mapModes;
    // The mode is read here, not in Begin, which has already switched the map by the time it could
    // look. Create the selection while the map still shows the mode to return to.
    if (mapModes != nullptr)
        selection->previousMode = mapModes->GetMode();
    if (GameSession* session = GameSession::GetCurrent())
    {
        selection->camera = session->GetMapCamera();
        selection->relations = session->GetRelations();
    }
    return selection;
}

void ProvinceSelection::Begin(Nation* choosing)
{
    nation = choosing;
    if (mapModes != nullptr)
    {
        mapModes->SetMode(MapModeController::ProvinceSelection);
        mapModes->SetProvinceSelection(this);
        // The repaint comes last, once both the mode and this selection are in place. Choices left
        // from a run that was not ended stay in `selected`, as Begin does not clear it.
        mapModes->Refresh();
    }
    // Remove, then add: a second Begin does not hear each tap twice.
    if (MapCameraController* taps = SelectionCamera(camera))
    {
        taps->ProvinceClicked.Remove(this, &SelectionClicked);
        taps->ProvinceClicked.Add(this, &SelectionClicked);
    }
}

void ProvinceSelection::End()
{
    nation = nullptr;
    selected.clear();
    if (mapModes != nullptr)
    {
        mapModes->SetMode(previousMode);
        // The saved mode is used up by one End: a second End on the same object puts the map in
        // the default mode.
        previousMode = MapModeController::kDefaultMode;
        mapModes->SetProvinceSelection(nullptr);
    }
    if (MapCameraController* taps = SelectionCamera(camera))
        taps->ProvinceClicked.Remove(this, &SelectionClicked);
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
    // A dead or null nation got a null bloc above and so passed the bloc test; it must stop here,
    // before its member list is read.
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

int32_t ProvinceSelection::GetCost() const
{
    const NationRelations* settings = VantoEngine::IsAlive(relations) ? relations : nullptr;
    if (settings == nullptr)
        return 0;
    // Multiplied in 64 bits and then capped, so a huge price cannot wrap to a negative one:
    // 1,000,000,000 for each of 3 provinces gives 3,000,000,000, returned as 2,147,483,647.
    const int64_t cost =
        static_cast<int64_t>(settings->GetReleaseCostPerProvince()) * static_cast<int64_t>(selected.size());
    return static_cast<int32_t>(std::min<int64_t>(cost, std::numeric_limits<int32_t>::max()));
}

void ProvinceSelection::OnProvinceClicked(ProvinceView* view)
{
    if (!VantoEngine::IsAlive(view))
        return;
    Province* province = view->GetProvince();
    if (IsSelectable(province, true))
    {
        if (const auto at = std::find(selected.begin(), selected.end(), province); at != selected.end())
            selected.erase(at);
        else
            selected.push_back(province);
    }
    if (mapModes != nullptr)
        mapModes->Refresh();
}

bool ProvinceSelection::Confirm()
{
    GameSession* session = GameSession::GetCurrent();
    WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    // What the nation may still release: a province lost or made its capital since it was chosen
    // is not another nation's to break up.
    GameList<Province*> releasable;
    for (Province* province : selected)
    {
        if (IsSelectable(province, true))
            releasable.push_back(province);
    }
    // Leaves before anything is created or ended, so after a false result the selection is still
    // running with its choices intact.
    if (registry == nullptr || releasable.empty())
        return false;
    auto* released = scriptrt::List<NationDefinition*>::New();
    for (Province* province : releasable)
    {
        // The list was settled before this loop, so creating one nation does not alter which
        // provinces follow. The owner is read per province at the moment of its release.
        Nation* made = registry->CreateNationFromProvince(province, province->GetOwner(), nation, nullptr, true, true,
                                                          false, false);
        if (made != nullptr)
            released->Add(made->GetDefinition());
    }
    if (Screens.showReleaseResult != nullptr)
        Screens.showReleaseResult(released);
    // Ends only after the result panel was called, because End clears the nation and the chosen
    // provinces.
    End();
    return true;
}

SCRIPTRT_CLASS(ProvinceSelection, "Game.dll", "Game", "ProvinceSelection", scriptrt::ManagedObject) {}
} // namespace Game
