/*
 * Shows a construction under way as an icon with its building's picture, its progress and a
 * tooltip of building, province and days left; a tap opens its window. Setup takes the
 * construction record out of the notice and keeps it, and the other methods work from that record,
 * so Setup has to come first. The picture and the name are fixed at Setup, while the progress and
 * the days are read from the record at each call.
 */
#include "Game/UI/Notifications/ConstructionNotificationIcon.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/ConstructionNotification.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Provinces/ProvinceConstructionWindow.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
// A construction's copy of its building keeps no icon: the catalogue's building of its key has it.
VantoEngine::Sprite* BuildingIcon(const BuildingDefinition& building)
{
    if (building.icon != nullptr)
        return building.icon;
    const GameSession* session = GameSession::GetCurrent();
    const DefinitionDatabase* catalogue = session != nullptr ? session->GetBuildingCatalog() : nullptr;
    // Without a session, a catalogue or a listed building the result is null, and Setup then
    // leaves the image alone.
    const BuildingDefinition* listed = catalogue != nullptr ? catalogue->FindBuilding(building.key) : nullptr;
    return listed != nullptr ? listed->icon : nullptr;
}
} // namespace

bool ConstructionNotificationIcon::Shows(Notification* notice)
{
    const auto* construction = dynamic_cast<ConstructionNotification*>(notice);
    // A notice of the right type but without a construction is refused too, as there would be
    // nothing to show.
    return construction != nullptr && construction->construction != nullptr;
}

void ConstructionNotificationIcon::Setup(Notification* bound)
{
    NotificationIcon::Setup(bound);
    // The notice, the record and the name are replaced on each call, so an icon bound again keeps
    // nothing of its last construction.
    constructionNotice = dynamic_cast<ConstructionNotification*>(bound);
    record = constructionNotice != nullptr ? constructionNotice->construction : nullptr;
    nameText = nullptr;
    if (record != nullptr && record->definition != nullptr)
    {
        const BuildingDefinition* building = record->definition;
        VantoEngine::Sprite* sprite = BuildingIcon(*building);
        if (sprite != nullptr && VantoEngine::IsAlive(iconImage))
            iconImage->set_sprite(sprite);
        // A building without a display name is called by its key.
        nameText = building->displayName != nullptr ? building->displayName : building->key;
    }
    // Looked up once and then kept, since the caption does not depend on the construction.
    if (titleText == nullptr)
        titleText = TextTable::LookUp(Keys::kConstructionIconDaysKey);
}

void ConstructionNotificationIcon::Refresh()
{
    // With no record the progress stays as it was, but the tooltip is still refreshed.
    if (record != nullptr)
        SetProgress(record->progress);
    RefreshOwnTooltip();
}

bool ConstructionNotificationIcon::ShowTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    // The record is tested first for a reason: it comes from constructionNotice, so a record that
    // is set means the notice can be followed.
    if (record == nullptr || ScreenText::IsNullOrEmpty(constructionNotice->GetTitle()) || !VantoEngine::IsAlive(panel))
        return false;
    const Province* province = record->province;
    // A missing province or definition counts as unmarked and takes the plain format.
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    const bool marked = info != nullptr && info->markerFlag;
    scriptrt::String* format = TextTable::LookUp(marked ? Keys::kConstructionIconMarkedProvinceFormatKey
                                                        : Keys::kConstructionIconProvinceFormatKey);
    // Both formats are filled with the same values in the same order, building then province, so
    // their texts must agree on that.
    scriptrt::String* text = ScreenText::Fill(ScreenText::Chars(format), ScreenText::Chars(nameText),
                                              ScreenText::Chars(province != nullptr ? province->GetName() : nullptr));
    panel->Clear();
    panel->ShowText(scriptrt::StringNew(""));
    KeepTooltipLines(text);
    AddTooltipLines(tooltipLines);
    // The format joins the number and the caption: 15 days left with the caption "days" reads "15:
    // days".
    panel->AddLine(ScreenText::Fill(Keys::kTwoValueLineFormat, ScreenText::Chars(ScreenText::Number(record->daysLeft)),
                                    ScreenText::Chars(titleText)),
                   nullptr, false);
    return true;
}

void ConstructionNotificationIcon::Click()
{
    NotificationIcon::Click();
    const PanelManager* panels = PanelManager::GetInstance();
    // The cast keeps a null as null, so the one IsAlive check below covers no panels, no window
    // and a destroyed window.
    auto* window =
        panels != nullptr ? static_cast<ProvinceConstructionWindow*>(panels->GetProvinceConstructionWindow()) : nullptr;
    if (record != nullptr && VantoEngine::IsAlive(window))
        window->ShowExisting(record);
}

SCRIPTRT_CLASS(ConstructionNotificationIcon, "Game.dll", "Game", "ConstructionNotificationIcon", NotificationIcon) {}
} // namespace Game
