/*
 * Fills one list item from a notice about a nation and answers the player's hover and click on it.
 * Each override runs the base item's step first, except the tooltip, which is built here alone.
 * SetNotification keeps the notice once a cast shows it is about a nation, and writes the icon and
 * flag. Refresh, FillTooltip and OnClick then reach the nation through GetSubject, so one that has
 * ceased to exist is caught in a single place.
 */
#include "Game/UI/Notifications/NationNotificationItem.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Notifications/NationNotification.h"
#include "Game/Rules/Notifications/NotificationIconSet.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Foundation/ScreenLink.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Reads the nation without a null check, so callers pass one that GetSubject returned. The result
// is null when the nation has no definition or its flag is not a sprite.
VantoEngine::Sprite* FlagOf(Nation* nation)
{
    const NationDefinition* definition = nation->GetDefinition();
    return definition != nullptr ? dynamic_cast<VantoEngine::Sprite*>(definition->flagSprite) : nullptr;
}
} // namespace

void NationNotificationItem::SetUp()
{
    NotificationItem::SetUp();
    // Looked up once here, so that FillTooltip only has to fill the name into the kept format.
    tooltipFormat = TextTable::LookUp(tooltipFormatKey);
}

// Null stands both for no nation notice and for a nation that no longer exists, so callers need a
// single test.
Nation* NationNotificationItem::GetSubject() const
{
    Nation* nation = nationNotification != nullptr ? nationNotification->GetNation() : nullptr;
    return Nation::IsAlive(nation) ? nation : nullptr;
}

void NationNotificationItem::SetNotification(Notification* shown)
{
    NotificationItem::SetNotification(shown);
    auto* about = dynamic_cast<NationNotification*>(shown);
    if (about == nullptr)
        return;
    nationNotification = about;
    const NotificationManager* manager = GetNotificationManager();
    const NotificationIconSet* icons = manager != nullptr ? manager->iconSet : nullptr;
    // Without a manager, an icon set or an entry for the type, null is written, which removes the
    // icon a reused item showed before.
    if (VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(icons != nullptr ? icons->Get(about->GetTypeId()) : nullptr);
    if (Nation* nation = GetSubject(); nation != nullptr && VantoEngine::IsAlive(flagImage))
        flagImage->set_overrideSprite(FlagOf(nation));
}

// With no living nation the label and flag are not written and keep what they last showed.
void NationNotificationItem::Refresh()
{
    NotificationItem::Refresh();
    Nation* nation = GetSubject();
    if (nation == nullptr)
        return;
    const NationStateSet* states = nation->GetStateSet();
    // A nation without a state set, or without a value module on its treasury, is shown as 0.
    IntValueModule* value = states != nullptr ? IntValueModule::Of(states->GetTreasury()) : nullptr;
    if (VantoEngine::IsAlive(valueLabel))
        valueLabel->set_text(scriptrt::StringNew(std::to_string(value != nullptr ? value->GetValue() : 0).c_str()));
    if (VantoEngine::IsAlive(flagImage))
        flagImage->set_overrideSprite(FlagOf(nation));
}

bool NationNotificationItem::FillTooltip()
{
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    // Cleared before the nation is looked up, so lines from an earlier tooltip go even when there
    // is nothing to add.
    panel.Clear();
    panel.ShowText(scriptrt::StringNew(""));
    // With the format "About {0}" and a nation named Foreign Realm, the panel gets the one line
    // "About Foreign Realm".
    if (Nation* nation = GetSubject())
        AddTooltipLines(
            SplitLines(ScreenText::Fill(ScreenText::Chars(tooltipFormat), ScreenText::Chars(NationName(nation)))));
    return true;
}

void NationNotificationItem::OnClick()
{
    NotificationItem::OnClick();
    Nation* nation = GetSubject();
    if (nation == nullptr)
        return;
    // Session and camera are demanded before the capital is looked at, so a click on a living
    // nation needs both even if that nation has no capital view.
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the current game session");
    MapCameraController& camera = Checked::Ref(session.GetMapCamera(), "the map camera controller");
    // A nation without a capital view leaves the camera where it is; the screen link below is
    // still tried.
    if (ProvinceView* capital = nation->GetCapitalView())
    {
        camera.SelectProvinceView(capital);
        camera.MoveTo(capital->GetAnchorPosition());
    }
    if (nation->IsPlayer())
        if (ScreenLinkRegistry* links = ScreenLinkRegistry::GetInstance())
            links->Open(screenLinkKey);
}

SCRIPTRT_CLASS(NationNotificationItem, "Game.dll", "Game", "NationNotificationItem", NotificationItem)
{
    using Self = NationNotificationItem;
    c.AddField("valueLabel", &Self::valueLabel);
    c.AddField("flagImage", &Self::flagImage);
    c.AddField("screenLinkKey", &Self::screenLinkKey);
    c.AddField("tooltipFormatKey", &Self::tooltipFormatKey);
}
} // namespace Game
