/*
 * Builds the alerts for secession chains and the click that leads to a province. A province alert
 * takes its title from the record's chain and shares the record with its action, which later finds
 * the province's view and moves the map camera there. A chain alert holds just the chain and its
 * title. WarNotificationSource creates both kinds and posts them to the notification manager.
 */
#include "Game/Rules/Notifications/SecessionNotifications.h"

#include <string>

#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
SecessionProvinceAction* SecessionProvinceAction::New(SecessionRecord* record)
{
    auto* action = static_cast<SecessionProvinceAction*>(scriptrt::ObjectNew(StaticClass()));
    action->InitAction();
    action->record = record;
    return action;
}

bool SecessionProvinceAction::Open()
{
    // The province and view are looked up at each click and not kept, so the click follows the
    // record as it is then. A missing link is passed down as null and ends at the alive test.
    Province* province = record != nullptr ? record->GetProvince() : nullptr;
    ProvinceView* view = province != nullptr ? province->GetView() : nullptr;
    if (!VantoEngine::IsAlive(view))
        return false;
    // The camera belongs to the session and may be absent. It is checked before anything is
    // selected, so a failed open changes nothing.
    MapCameraController* camera = GetSessionMapCamera();
    if (camera == nullptr)
        return false;
    camera->SelectProvinceView(view);
    camera->MoveTo(view->GetAnchorPosition());
    return true;
}

SecessionProvinceNotification* SecessionProvinceNotification::New(SecessionRecord* record)
{
    auto* notice = static_cast<SecessionProvinceNotification*>(scriptrt::ObjectNew(StaticClass()));
    notice->Init(kNotificationAlert, kCategory, kTypeId);
    notice->record = record;
    const SecessionChain* chain = record != nullptr ? record->chain : nullptr;
    const Province* province = record != nullptr ? record->GetProvince() : nullptr;
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    // A province without info or a display name gives an empty string, so the slot is filled with
    // nothing and the alert is still made.
    const std::string name =
        info != nullptr && info->displayName != nullptr ? scriptrt::StringToUTF8(info->displayName) : std::string();
    if (chain != nullptr && chain->provinceNotificationTextKey != nullptr)
    {
        const std::string pattern = scriptrt::StringToUTF8(TextTable::LookUp(chain->provinceNotificationTextKey));
        // Every "{0}" is replaced, not just the first: "Unrest in {0}" with a province named
        // Norvale becomes "Unrest in Norvale".
        notice->SetTitle(scriptrt::StringNew(FillEveryTextSlot(pattern, "{0}", name).c_str()));
    }
    notice->SetAction(SecessionProvinceAction::New(record));
    return notice;
}

void SecessionProvinceNotification::CheckDone()
{
    if (record == nullptr || record->IsFinished())
        MarkDone(true);
}

// Unlike the province alert, this one is given no action here and has no done check of its own.
// WarNotificationSource marks it done when the chain stops being active.
SecessionChainNotification* SecessionChainNotification::New(SecessionChain* chain)
{
    auto* notice = static_cast<SecessionChainNotification*>(scriptrt::ObjectNew(StaticClass()));
    notice->Init(kNotificationAlert, kCategory, kTypeId);
    notice->chain = chain;
    if (chain != nullptr && chain->chainNotificationTextKey != nullptr)
        notice->SetTitle(TextTable::LookUp(chain->chainNotificationTextKey));
    return notice;
}

SCRIPTRT_CLASS(SecessionProvinceAction, "Game.dll", "Game", "SecessionProvinceAction", NotificationAction)
{
    c.AddField("record", &SecessionProvinceAction::record);
}
SCRIPTRT_CLASS(SecessionProvinceNotification, "Game.dll", "Game", "SecessionProvinceNotification", Notification)
{
    c.AddField("record", &SecessionProvinceNotification::record);
}
SCRIPTRT_CLASS(SecessionChainNotification, "Game.dll", "Game", "SecessionChainNotification", Notification)
{
    c.AddField("chain", &SecessionChainNotification::chain);
}
} // namespace Game
