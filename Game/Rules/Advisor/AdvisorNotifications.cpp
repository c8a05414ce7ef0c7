/*
 * Builds the lasting warnings and decides at each refresh whether they go on. Each warning's New
 * fills in what its Update will read, since Update takes no arguments. Update then works out the
 * condition from the current nation, bloc or state set and hands the outcome to MarkDone.
 * BlocLeaveRisk, TryStateRatio and AdvisorThresholds also serve the advisor that posts the
 * warnings, so a warning starts and ends by the same figures.
 */
#include "Game/Rules/Advisor/AdvisorNotifications.h"

#include <cmath>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationThresholds.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
int32_t AdvisorIntValue(NationModule* module)
{
    IntValueModule* values = IntValueModule::Of(module);
    return values != nullptr ? values->GetValue() : 0;
}

// The debt ratio at which the ratio event starts for the nation; 0 when it cannot be told.
float RatioEventThreshold(const Nation* nation)
{
    // A missing cycle manager or stage counts as a factor of 1, so either one alone still decides.
    // A cycle threshold of 2.0 and a stage factor of 1.5 give 3.0.
    WorldCycleManager* cycle = GetSessionTierSettings();
    const NationStage* stage = nation->GetIndexedRecord();
    return (VantoEngine::IsAlive(cycle) ? cycle->ratioThreshold : 1.0f) *
           (stage != nullptr ? stage->ratioFactor : 1.0f);
}
} // namespace

float BlocLeaveRisk(BlocManager* blocs, const Bloc* bloc, float relation)
{
    // Without a manager or a bloc the risk is the lowest one, which no threshold above 0 lets
    // through.
    if (!VantoEngine::IsAlive(blocs) || bloc == nullptr)
        return 0.0f;
    return 1.0f - blocs->GetAcceptanceChance(*bloc, relation);
}

bool TryStateRatio(const Nation* nation, float& ratio)
{
    if (!Nation::IsAlive(nation) || nation->GetStateSet() == nullptr)
        return false;
    const float threshold = RatioEventThreshold(nation);
    // A factor of 0 or less would divide into an infinity or a NaN that no threshold can be compared with.
    if (!(threshold > 0.0f))
        return false;
    // A last ratio of 1.5 against a threshold of 2.0 gives 0.75, and 1.0 means the event's level
    // is reached. The output is written even when the result is NaN, so callers must go by the
    // return value.
    ratio = nation->GetStateSet()->GetLastRatio() / threshold;
    return !std::isnan(ratio);
}

const NotificationThresholds& AdvisorThresholds(NotificationManager* manager)
{
    static NotificationThresholds* s_Defaults = NotificationThresholds::New();
    // The manager's own thresholds come first; the shared defaults stand in when the manager is
    // gone or has none.
    const NotificationThresholds* thresholds = VantoEngine::IsAlive(manager) ? manager->GetThresholds() : nullptr;
    return thresholds != nullptr ? *thresholds : *s_Defaults;
}

FocusNationAction* FocusNationAction::New(Nation* nation)
{
    auto* action = static_cast<FocusNationAction*>(scriptrt::ObjectNew(StaticClass()));
    action->InitAction();
    action->nation = nation;
    return action;
}

bool FocusNationAction::Open()
{
    MapCameraController* camera = GetSessionMapCamera();
    if (!Nation::IsAlive(nation) || !VantoEngine::IsAlive(camera))
        return false;
    ProvinceView* view = nation->GetCapitalView();
    camera->SelectProvinceView(view);
    if (!VantoEngine::IsAlive(view))
        return false;
    camera->MoveTo(view->GetAnchorPosition());
    return true;
}

BlocMemberRiskNotification* BlocMemberRiskNotification::New(Nation* member, Bloc* bloc)
{
    auto* made = static_cast<BlocMemberRiskNotification*>(scriptrt::ObjectNew(StaticClass()));
    made->Init(kNotificationAlert, kCategory, kTypeId);
    made->manager = GetSessionNotifications();
    made->bloc = bloc;
    made->member = member;
    made->player = GetSessionPlayerNation();
    made->blocManager = GetSessionBlocManager();
    made->relations = GetSessionRelations();
    made->SetNation(member);
    made->SetAction(FocusNationAction::New(member));
    return made;
}

void BlocMemberRiskNotification::Update()
{
    // The null test on the bloc must stay in this chain, because the leader is read from the bloc
    // only when inBloc is true.
    const bool inBloc = Nation::IsAlive(member) && member != player && bloc != nullptr && member->GetBloc() == bloc;
    Nation* leader = inBloc ? bloc->GetLeader() : nullptr;
    if (!inBloc || member == leader || !Nation::IsAlive(player) || player->GetBloc() != bloc)
    {
        MarkDone(true);
        return;
    }
    relation = VantoEngine::IsAlive(relations) ? relations->GetRelation(leader, member) : 0.0f;
    risk = BlocLeaveRisk(blocManager, bloc, relation);
    // Strictly below, to match the advisor, which warns from the threshold upward: with a
    // threshold of 0.5 a risk of 0.5 stays open and 0.45 ends it.
    MarkDone(risk < AdvisorThresholds(manager).blocRiskThreshold);
}

StateRatioNotification* StateRatioNotification::New(Nation* nation)
{
    auto* made = static_cast<StateRatioNotification*>(scriptrt::ObjectNew(StaticClass()));
    made->Init(kNotificationAlert, kCategory, kTypeId);
    made->manager = GetSessionNotifications();
    made->SetNation(nation);
    return made;
}

void StateRatioNotification::Update()
{
    Nation* owner = GetNation();
    float ratio = 0.0f;
    if (!TryStateRatio(owner, ratio))
    {
        MarkDone(true);
        return;
    }
    // The state set is known to exist here, since TryStateRatio has succeeded. A threshold of 1.5
    // and an economy value of 2,000,000 give a limit of 3,000,000.
    const double limit =
        static_cast<double>(RatioEventThreshold(owner)) * AdvisorIntValue(owner->GetStateSet()->GetEconomyModule());
    // Capped before the cast, because converting a double beyond the int32_t range is undefined:
    // 1.5 times 2,000,000,000 shows as 2147483647.
    shownLimit = limit >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(limit);
    MarkDone(ratio < AdvisorThresholds(manager).stateRatioThreshold);
}

ConditionNotification* ConditionNotification::New(int32_t category, int32_t typeId, Nation* nation, Condition condition,
                                                  NotificationManager* manager)
{
    auto* made = static_cast<ConditionNotification*>(scriptrt::ObjectNew(StaticClass()));
    made->Init(kNotificationAlert, category, typeId);
    made->SetNation(nation);
    made->manager = manager;
    made->m_Condition = condition;
    return made;
}

void ConditionNotification::Update()
{
    // The null test comes first, so a notice without a condition ends without a call through a
    // null pointer.
    MarkDone(m_Condition == nullptr || !m_Condition(GetNation(), manager));
}

SCRIPTRT_CLASS(FocusNationAction, "Game.dll", "Game", "FocusNationAction", NotificationAction) {}
SCRIPTRT_CLASS(BlocMemberRiskNotification, "Game.dll", "Game", "BlocMemberRiskNotification", Notification) {}
SCRIPTRT_CLASS(StateRatioNotification, "Game.dll", "Game", "StateRatioNotification", Notification) {}
SCRIPTRT_CLASS(ConditionNotification, "Game.dll", "Game", "ConditionNotification", Notification) {}
} // namespace Game
