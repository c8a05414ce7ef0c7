/*
 * Shows a nation's share on a bar item and writes it again at each refresh. SetNotification
 * gathers what stays fixed for an alert, namely the flag, the name, the icon and the title format,
 * and ends by calling Refresh. Refresh reads the current share and writes it to the label and the
 * tooltip's title. The pointer shareNotification decides the mode: while it is null, Refresh is
 * the base item's.
 */
#include "Game/UI/Notifications/NationShareNotificationItem.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Rules/Notifications/NationShareNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void NationShareNotificationItem::SetUp()
{
    NotificationItem::SetUp();
    // Only a missing string is replaced, so a format or name that SetNotification has already
    // stored survives a later set-up.
    if (titleFormat == nullptr)
        titleFormat = scriptrt::StringNew("");
    if (nationName == nullptr)
        nationName = scriptrt::StringNew("");
}

scriptrt::String* NationShareNotificationItem::ShareText(float share)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(std::max(share, 0.01f) * 100.0f));
    return scriptrt::StringNew(text);
}

void NationShareNotificationItem::SetNotification(Notification* shown)
{
    // An item given another alert shows that one, not the share it showed before.
    shareNotification = nullptr;
    // Runs after the share is cleared, so a Refresh during the base's handling would take the
    // base's path and not write the old share.
    NotificationItem::SetNotification(shown);
    auto* share = dynamic_cast<NationShareNotification*>(shown);
    if (share == nullptr)
        return;
    shareNotification = share;
    Nation* nation = share->GetNation();
    const NationDefinition* definition = Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr;
    if (definition != nullptr)
    {
        if (VantoEngine::IsAlive(flag))
            flag->set_texture(dynamic_cast<VantoEngine::Texture*>(definition->flagTexture));
        // A definition without a display name gives an empty string, so the title is filled with
        // no name and not with null.
        nationName = definition->displayName != nullptr ? definition->displayName : scriptrt::StringNew("");
    }
    NotificationManager* manager = GetNotificationManager();
    NotificationStyleCatalogue* catalogue = manager != nullptr ? manager->GetStyleCatalogue() : nullptr;
    if (NotificationStyle* style = catalogue != nullptr ? catalogue->GetStyle(share->GetTypeId()) : nullptr)
    {
        SetIcon(style->icon);
        titleFormat = TextTable::LookUp(style->tooltipKey);
    }
    if (!VantoEngine::IsAlive(hoverTip))
        hoverTip = GetComponent<HoverTooltip>();
    if (VantoEngine::IsAlive(hoverTip))
        hoverTip->SetHeader(titleFormat);
    // Writes the label and the filled title at once, without waiting for the next refresh from
    // outside.
    Refresh();
}

// For a share of 0.25 held by Arland, the label reads "25%" and a title format of "{1} holds {0}%"
// becomes "Arland holds 25%".
void NationShareNotificationItem::Refresh()
{
    if (shareNotification == nullptr)
    {
        NotificationItem::Refresh();
        return;
    }
    scriptrt::String* share = ShareText(shareNotification->GetShare());
    if (!VantoEngine::IsAlive(hoverTip))
        hoverTip = GetComponent<HoverTooltip>();
    if (VantoEngine::IsAlive(hoverTip))
    {
        // Drops what the tooltip held before, since a share alert has a title and no body.
        hoverTip->Clear();
        hoverTip->SetHeader(
            ScreenText::Fill(ScreenText::Chars(titleFormat), ScreenText::Chars(share), ScreenText::Chars(nationName)));
    }
    if (VantoEngine::IsAlive(shareLabel))
    {
        // The suffix goes onto a copy for the label alone; the title gets the bare number, and its
        // format supplies any percent sign.
        std::u16string text(ScreenText::Chars(share));
        text += ScreenText::Utf16(kShareSuffix);
        shareLabel->set_text(scriptrt::StringNewUTF16(text.data(), text.size()));
    }
}

SCRIPTRT_CLASS(NationShareNotificationItem, "Game.dll", "Game", "NationShareNotificationItem", NotificationItem)
{
    using Self = NationShareNotificationItem;
    c.AddField("shareLabel", &Self::shareLabel);
    c.AddField("flag", &Self::flag);
}
} // namespace Game
