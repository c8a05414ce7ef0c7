/*
 * Keeps a HUD icon in step with the nation a council notice is about. Setup binds the notice and
 * takes its flag and title, Refresh follows later changes of the flag, and the tooltip and the
 * click look the nation up again when they run. These later steps go through GetNoticeNation,
 * whose null means that there is no living nation to show or move to.
 */
#include "Game/UI/Notifications/ResolutionNotificationIcon.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Council/ResolutionEffects.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
// Gives null for a nation that is not alive or has no definition. Set on an image, that null would
// remove the picture, so callers test the nation first.
VantoEngine::Sprite* FlagOf(const Nation* nation)
{
    const NationDefinition* definition = Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr;
    return definition != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite) : nullptr;
}
} // namespace

bool ResolutionNotificationIcon::Shows(Notification* notice)
{
    return dynamic_cast<ResolutionNotification*>(notice) != nullptr;
}

void ResolutionNotificationIcon::Setup(Notification* bound)
{
    NotificationIcon::Setup(bound);
    auto* notice = dynamic_cast<ResolutionNotification*>(bound);
    // A notice without a nation unbinds the icon, like any other kind of notice, so an earlier
    // notice is not kept.
    if (notice == nullptr || notice->GetNation() == nullptr)
    {
        councilNotice = nullptr;
        return;
    }
    councilNotice = notice;
    // A nation that is set but no longer alive keeps the notice bound, while flag and title stay
    // untouched.
    if (!Nation::IsAlive(notice->GetNation()))
        return;
    if (VantoEngine::IsAlive(nationFlagImage))
        nationFlagImage->set_sprite(FlagOf(notice->GetNation()));
    titleText = GetKindText();
}

// Tests the nation on every call, since it may go after Setup has stored the notice.
Nation* ResolutionNotificationIcon::GetNoticeNation() const
{
    Nation* nation = councilNotice != nullptr ? councilNotice->GetNation() : nullptr;
    return Nation::IsAlive(nation) ? nation : nullptr;
}

void ResolutionNotificationIcon::Refresh()
{
    const Nation* nation = GetNoticeNation();
    if (nation == nullptr || !VantoEngine::IsAlive(nationFlagImage))
        return;
    VantoEngine::Sprite* flag = FlagOf(nation);
    // Compared first, so an unchanged flag is not written again on each refresh.
    if (nationFlagImage->get_sprite() != flag)
        nationFlagImage->set_sprite(flag);
}

bool ResolutionNotificationIcon::ShowTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    panel->ShowText(scriptrt::StringNew(""));
    // Falls back to the kind's text while Setup has stored no title, as when the nation was
    // already gone.
    panel->AddLine(titleText != nullptr ? titleText : GetKindText(), nullptr, false);
    // Without a living nation the tooltip still counts as shown, with the title line alone.
    if (const Nation* nation = GetNoticeNation())
        panel->AddLine(NationName(nation), nullptr, false);
    return true;
}

void ResolutionNotificationIcon::Click()
{
    // The base click comes first, so the nation and its capital are looked up as the notice's
    // action leaves them. If session, camera, nation or capital is missing, the tap just does not
    // move the map.
    NotificationIcon::Click();
    const GameSession* session = GameSession::GetCurrent();
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
    const Nation* nation = GetNoticeNation();
    ProvinceView* capital = nation != nullptr ? nation->GetCapitalView() : nullptr;
    if (VantoEngine::IsAlive(camera) && VantoEngine::IsAlive(capital))
        camera->MoveTo(capital->GetAnchorPosition());
}

SCRIPTRT_CLASS(ResolutionNotificationIcon, "Game.dll", "Game", "ResolutionNotificationIcon", NotificationIcon)
{
    c.AddField("nationFlagImage", &ResolutionNotificationIcon::nationFlagImage);
}
} // namespace Game
