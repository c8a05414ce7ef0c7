/*
 * GetSubject is the gate for the rest: it returns the notice's nation only while that nation is
 * alive, and Setup, Refresh, ShowTooltip and Click each ask it again instead of holding the
 * nation. Setup keeps the kind's text and sets the first flag, and Refresh then keeps the number
 * and the flag current. Click moves the map to the capital after the base action, and for the
 * player's own nation opens a screen link as well.
 */
#include "Game/UI/Notifications/NationNotificationIcon.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Notifications/NationNotification.h"
#include "Game/UI/Foundation/ScreenLink.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The nation must not be null, which both callers check; one without a definition gives a null
// sprite.
VantoEngine::Sprite* NationFlag(const Nation* nation)
{
    const NationDefinition* definition = nation->GetDefinition();
    return definition != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite) : nullptr;
}
} // namespace

bool NationNotificationIcon::Shows(Notification* notice)
{
    return dynamic_cast<NationNotification*>(notice) != nullptr;
}

void NationNotificationIcon::Setup(Notification* bound)
{
    NotificationIcon::Setup(bound);
    nationNotice = dynamic_cast<NationNotification*>(bound);
    if (nationNotice == nullptr)
        return;
    titleText = GetKindText();
    if (const Nation* nation = GetSubject(); nation != nullptr && VantoEngine::IsAlive(flagImage))
        flagImage->set_overrideSprite(NationFlag(nation));
}

// One null covers two cases: no nation notice is bound, or its nation has died since it was bound.
Nation* NationNotificationIcon::GetSubject() const
{
    Nation* nation = nationNotice != nullptr ? nationNotice->GetNation() : nullptr;
    return Nation::IsAlive(nation) ? nation : nullptr;
}

void NationNotificationIcon::Refresh()
{
    const Nation* nation = GetSubject();
    if (nation == nullptr)
        return;
    IntValueModule* points = IntValueModule::Of(nation->GetKind4Module());
    if (VantoEngine::IsAlive(valueLabel))
    {
        // A nation without the module reads as 0, so the label does not keep an older number.
        scriptrt::String* text = ScreenText::Number(points != nullptr ? points->GetValue() : 0);
        if (ScreenText::Chars(valueLabel->get_text()) != ScreenText::Chars(text))
            valueLabel->set_text(text);
    }
    // A null flag is compared and written like any other, so the sprite of an earlier definition
    // does not stay behind.
    if (VantoEngine::IsAlive(flagImage))
        if (VantoEngine::Sprite* flag = NationFlag(nation); flagImage->get_overrideSprite() != flag)
            flagImage->set_overrideSprite(flag);
}

bool NationNotificationIcon::ShowTooltip()
{
    const Nation* nation = GetSubject();
    TooltipPanel* panel = GetTooltipPanel();
    if (nation == nullptr || !VantoEngine::IsAlive(panel))
        return NotificationIcon::ShowTooltip();
    panel->Clear();
    panel->ShowText(scriptrt::StringNew(""));
    // titleText is still the unfilled pattern here. The name goes in at each showing, so a nation
    // renamed after binding appears under its present name.
    KeepTooltipLines(ScreenText::Fill(ScreenText::Chars(titleText), ScreenText::Chars(NationName(nation))));
    AddTooltipLines(tooltipLines);
    return true;
}

void NationNotificationIcon::Click()
{
    NotificationIcon::Click();
    // Asked for after the base action has run, so the nation's state is tested as that action left
    // it.
    Nation* nation = GetSubject();
    if (nation == nullptr)
        return;
    const GameSession* session = GameSession::GetCurrent();
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
    // The map moves only when both the camera and the capital's view are alive; if either is
    // missing, the link step below still runs.
    if (ProvinceView* capital = nation->GetCapitalView(); VantoEngine::IsAlive(camera) && VantoEngine::IsAlive(capital))
    {
        camera->SelectProvinceView(capital);
        camera->MoveTo(capital->GetAnchorPosition());
    }
    if (nation->IsPlayer())
        if (ScreenLinkRegistry* links = ScreenLinkRegistry::GetInstance())
            links->Open(linkKey);
}

SCRIPTRT_CLASS(NationNotificationIcon, "Game.dll", "Game", "NationNotificationIcon", NotificationIcon)
{
    using Self = NationNotificationIcon;
    // Only the scene's fields are registered; nationNotice and titleText are filled by Setup.
    c.AddField("valueLabel", &Self::valueLabel);
    c.AddField("flagImage", &Self::flagImage);
    c.AddField("linkKey", &Self::linkKey);
}
} // namespace Game
