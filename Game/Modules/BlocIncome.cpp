/*
 * Picks the nation whose bloc income is wanted and reads that income from its treasury module,
 * counting it only for the nation that leads its bloc.
 */
#include "Game/Modules/BlocIncome.h"

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Map/MapCameraController.h"

namespace Game
{
int32_t GetBlocIncome(Nation* player, bool forPlayer)
{
    Nation* shown = player;
    if (!forPlayer)
    {
        MapCameraController* camera = GetSessionMapCamera();
        // The camera is tested before it is asked, and with no focused nation the given one stays.
        Nation* focused = VantoEngine::IsAlive(camera) ? camera->GetFocusedNation() : nullptr;
        if (focused != nullptr)
            shown = focused;
    }
    return GetBlocIncomeOf(shown);
}

int32_t GetBlocIncomeOf(const Nation* nation)
{
    if (!Nation::IsAlive(nation))
        return 0;
    const Bloc* bloc = nation->GetBloc();
    // A bloc is shared by its members, so comparing the leader keeps a plain member at 0.
    if (bloc == nullptr || bloc->GetLeader() != nation || nation->GetStateSet() == nullptr)
        return 0;
    const TreasuryModule* treasury = TreasuryModule::Of(nation->GetStateSet()->GetTreasury());
    return treasury != nullptr ? treasury->GetLeadershipIncome() : 0;
}
} // namespace Game
