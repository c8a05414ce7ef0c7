/*
 * Builds the player's war messages and posts them to the session's notification manager. Alerts
 * and reports take different paths: PostDeclarationAlert assembles a popup with a WarFocusAction
 * on its button, while the report functions choose how the parties are named and go through
 * WarNoticeReport, which looks up the title and adds today's date. Nothing is kept here between
 * calls; the manager and the clock are fetched anew for each post.
 */
#include "Game/Diplomacy/Wars/WarNotices.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Gives an empty string for a nation without a name, so the alert's text can be joined without a
// null check.
std::string WarNoticeName(Nation* nation)
{
    scriptrt::String* name = NationName(nation);
    return name != nullptr ? scriptrt::StringToUTF8(name) : std::string();
}

// A party of an ended war or a truce: its bloc's name when it is in one.
scriptrt::String* WarNoticePartyName(Nation* nation)
{
    const Bloc* bloc = nation->GetBloc();
    if (bloc != nullptr && bloc->GetName() != nullptr)
        return bloc->GetName();
    return NationName(nation);
}

NotificationDate WarNoticeToday()
{
    // Without a living clock the date keeps its default value and the report is still posted.
    NotificationDate today;
    if (const GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(const_cast<GameClock*>(clock)))
        today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
    return today;
}

void WarNoticeReport(const char* titleKey, scriptrt::ManagedObject* first, scriptrt::ManagedObject* second)
{
    // The title is looked up and the notification created inside the check, so none is made when
    // there is no manager to take it.
    if (NotificationManager* notifications = GetSessionNotifications())
        notifications->Post(DatedNotification::New(TextTable::LookUp(titleKey), first, second, WarNoticeToday()));
}
} // namespace

WarFocusAction* WarFocusAction::New(War* war)
{
    auto* action = static_cast<WarFocusAction*>(scriptrt::ObjectNew(StaticClass()));
    action->InitAction();
    action->war = war;
    return action;
}

bool WarFocusAction::Open()
{
    return WarManager::FocusAttackerCapital(war);
}

void WarNotices::PostDeclarationAlert(War* war, Nation* attacker, Nation* defender)
{
    // Fetched before anything is built, because the alert also needs the manager's default time
    // left.
    NotificationManager* notifications = GetSessionNotifications();
    if (notifications == nullptr)
        return;
    const std::string text = WarNoticeName(attacker) + " " +
                             scriptrt::StringToUTF8(TextTable::LookUp(Keys::kWarDeclaredJoinKey)) + " " +
                             WarNoticeName(defender);
    PopupMessage* message =
        PopupMessage::New(TextTable::LookUp(Keys::kWarDeclaredTitleKey), scriptrt::StringNew(text.c_str()),
                          WarFocusAction::New(war), kDeclarationStyle, TextTable::LookUp(Keys::kWarDeclaredButtonKey));
    Notification* alert = Notification::New(kNotificationAlert, kDeclarationCategory, Notification::kPopupTypeId);
    alert->InitWithPopup(message, kDeclarationCategory, notifications->GetDefaultTimeLeft());
    notifications->Post(alert);
}

// Names the nations themselves even when they are in a bloc, unlike the end and truce reports.
void WarNotices::PostDeclarationReport(Nation* attacker, Nation* defender)
{
    WarNoticeReport(Keys::kWarDeclaredReportKey, NationName(attacker), NationName(defender));
}

void WarNotices::PostEndReport(Nation* x, Nation* y)
{
    WarNoticeReport(Keys::kWarEndedReportKey, WarNoticePartyName(x), WarNoticePartyName(y));
}

void WarNotices::PostTruceReport(Nation* x, Nation* y)
{
    WarNoticeReport(Keys::kTruceReportKey, WarNoticePartyName(x), WarNoticePartyName(y));
}

void WarNotices::PostTreatyReport(Nation* x, Nation* y, const char* titleKey, bool useNationNames)
{
    // This test has to come first, since WarNoticePartyName calls into the nation to find its
    // bloc. The end and truce reports make no such test, so their callers must pass live nations.
    if (!Nation::IsAlive(x) || !Nation::IsAlive(y))
        return;
    WarNoticeReport(titleKey, useNationNames ? NationName(x) : WarNoticePartyName(x),
                    useNationNames ? NationName(y) : WarNoticePartyName(y));
}

SCRIPTRT_CLASS(WarFocusAction, "Game.dll", "Game", "WarFocusAction", NotificationAction) {}
} // namespace Game
