/*
 * Builds the alert for a war, decides when it is over and handles its click. Init stores the war,
 * composes the title from the two sides and attaches an action for the same war. Both the click
 * and the done check work from the war's front, read anew each time, so they follow the war
 * without being told of changes. Update runs the done check.
 */
#include "Game/Rules/Notifications/WarNotification.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/ModuleSession.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The nation must not be null; BuildText checks both sides before it calls this. A missing display
// name gives an empty string.
std::string WarNotificationName(Nation* nation)
{
    scriptrt::String* name = nation->GetDisplayName();
    return name != nullptr ? scriptrt::StringToUTF8(name) : std::string();
}
// The chain's war text with the seceded province's name (the defender's first province; empty without
// one); empty for a war without a secession record or chain.
std::string WarNotificationSecessionPart(const War& war)
{
    const SecessionRecord* record = war.GetSecessionRecord();
    const SecessionChain* chain = record != nullptr ? record->chain : nullptr;
    if (chain == nullptr || chain->warNotificationKey == nullptr)
        return std::string();
    // The defender is used unchecked here, which relies on BuildText having tested it.
    const GameList<Province*>& provinces = war.GetDefender()->GetProvinces();
    const Province* first = provinces.empty() ? nullptr : provinces[0];
    const ProvinceInfo* info = first != nullptr ? first->GetInfo() : nullptr;
    const std::string name =
        info != nullptr && info->displayName != nullptr ? scriptrt::StringToUTF8(info->displayName) : std::string();
    return FillEveryTextSlot(scriptrt::StringToUTF8(TextTable::LookUp(chain->warNotificationKey)), "{0}", name);
}
} // namespace

WarNotificationAction* WarNotificationAction::New(War* war)
{
    auto* action = static_cast<WarNotificationAction*>(scriptrt::ObjectNew(StaticClass()));
    action->InitAction();
    action->war = war;
    return action;
}

bool WarNotificationAction::Open()
{
    WarFront* front = war != nullptr ? war->GetLink() : nullptr;
    if (front == nullptr)
        return false;
    const WarScreens& screens = WarManager::Screens;
    // A fighting front and an ended one lead to different screens, so a front in any other state
    // falls through to the ended test and opens nothing.
    if (front->GetState() == FrontState::Fighting)
    {
        if (screens.showWarPanel == nullptr)
            return false;
        screens.showWarPanel(front);
        return true;
    }
    if (!front->IsEnded())
        return false;
    // An unset hook counts as no blocking panel, so the peace talks can still open.
    if (screens.isBlockingPanelShown != nullptr && screens.isBlockingPanelShown())
        return false;
    WarManager* manager = GetSessionWarManager();
    if (manager == nullptr)
        return false;
    manager->OpenPeaceTalks(war, GetSessionPlayerNation());
    return true;
}

int32_t WarNotification::TypeIdFor(const War& war)
{
    // Rebellion is tested first, so a war that answers yes to both questions gets 17 and not 16.
    if (war.IsRebellionWar())
        return kRebellionWarTypeId;
    return war.IsSecessionWar() ? kSecessionWarTypeId : kOtherWarTypeId;
}

WarNotification* WarNotification::New(War* war, int32_t typeId)
{
    auto* notification = static_cast<WarNotification*>(scriptrt::ObjectNew(StaticClass()));
    notification->Init(war, typeId);
    return notification;
}

void WarNotification::Init(War* subject, int32_t typeId)
{
    Notification::Init(kNotificationAlert, kCategory, typeId);
    // The war must be stored before BuildText, which reads the field and would otherwise return
    // without setting a title.
    war = subject;
    BuildText();
    SetAction(WarNotificationAction::New(subject));
}

void WarNotification::BuildText()
{
    if (war == nullptr || war->GetAttacker() == nullptr || war->GetDefender() == nullptr)
        return;
    // In a secession war the chain's text takes the place of the defender's name.
    const std::string second =
        war->IsSecessionWar() ? WarNotificationSecessionPart(*war) : WarNotificationName(war->GetDefender());
    const std::string join = scriptrt::StringToUTF8(TextTable::LookUp(Keys::kWarNotificationJoinKey));
    // With sides Aran and Belmar and a joining text of "against", the title is "Aran against
    // Belmar". It is composed once, so a later change of name does not reach it.
    const std::string text = WarNotificationName(war->GetAttacker()) + " " + join + " " + second;
    SetTitle(scriptrt::StringNew(text.c_str()));
    // Built of the sides' names as they stand: no text key.
    SetTitleIsText(true);
}

void WarNotification::CheckDone()
{
    const WarFront* front = war != nullptr ? war->GetLink() : nullptr;
    // Leaving here also protects the tests below, which use both the war and its front.
    if (front == nullptr)
    {
        MarkDone(true);
        return;
    }
    const Nation* defender = war->GetDefender();
    const bool defenderGone = !Nation::IsAlive(defender) || !defender->IsSpawned();
    // Three separate reasons to end. A lost defender counts only when the player is not involved:
    // the player's own war keeps its alert until one of the other two applies or the front is
    // gone.
    if ((!war->IsPlayerInvolved() && defenderGone) || (war->IsSecessionWar() && war->IsDecided()) ||
        (war->IsRebellionWar() && front->IsEnded()))
        MarkDone(true);
}

SCRIPTRT_CLASS(WarNotificationAction, "Game.dll", "Game", "WarNotificationAction", NotificationAction)
{
    c.AddField("war", &WarNotificationAction::war);
}

SCRIPTRT_CLASS(WarNotification, "Game.dll", "Game", "WarNotification", Notification)
{
    c.AddField("war", &WarNotification::war);
    // Update is registered besides the field, and flagged virtual to match the override that calls
    // CheckDone.
    c.AddMethod<&WarNotification::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
