/*
 * These helpers hold no state of their own: they read the session, the camera and the panel
 * manager on each call. A button finds its province through OwnSelectedProvince, takes its face
 * from ShowBuilding, explains a shortage through AddCostLine and hands its click to
 * OpenConstructionWindow, whose result tells it whether to close its menu.
 */
#include "Game/UI/ActionRing/BuildingButtonShared.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/BuildingEffect.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/ActionRing/MapActionButton.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Provinces/ProvinceConstructionWindow.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::BuildingButtons
{
Province* OwnSelectedProvince(const MapActionButton& button, const BuildingDefinition* building)
{
    MapCameraController* camera = button.session != nullptr ? button.session->GetMapCamera() : nullptr;
    Nation* player = button.GetPlayerNation();
    // The focused nation must be the player too; a selected province alone is not enough.
    if (!VantoEngine::IsAlive(camera) || building == nullptr || player == nullptr ||
        button.GetFocusedNation() != player)
        return nullptr;
    Province* province = camera->GetSelectedProvince();
    return province != nullptr && province->GetOwner() == player ? province : nullptr;
}

scriptrt::String* ShowBuilding(MapActionButton& button, BuildingDefinition* building,
                               VantoEngine::UI::Image* effectIcon, VantoEngine::UI::Text* caption)
{
    // Nothing on the button is touched in this case, so it keeps the face it had.
    if (building == nullptr)
        return scriptrt::StringNew("");
    // A building without a picture keeps the button's face.
    if (VantoEngine::IsAlive(button.icon) && building->icon != nullptr)
        button.icon->set_sprite(building->icon);
    const GameSession* session = GameSession::GetCurrent();
    const DefinitionDatabase* catalogue = session != nullptr ? session->GetBuildingCatalog() : nullptr;
    // Only the first effect in the list decides the icon. If the building has no effects, or the
    // catalogue does not know the kind, the earlier icon stays.
    if (building->effects != nullptr && building->effects->Count() > 0 && catalogue != nullptr &&
        VantoEngine::IsAlive(effectIcon))
        if (const BuildingEffectKindInfo* type = catalogue->FindEffectKind((*building->effects)[0]->kind))
            effectIcon->set_sprite(type->buttonIcon);
    // The tooltip's title is replaced as well, so the copies do not share the template's.
    button.tooltipText = building->displayName;
    if (VantoEngine::IsAlive(caption))
        caption->set_text(building->displayName);
    return building->displayName;
}

bool OpenConstructionWindow(Province* province, BuildingDefinition* building, Construction* running)
{
    const PanelManager* panels = PanelManager::GetInstance();
    auto* window =
        panels != nullptr ? static_cast<ProvinceConstructionWindow*>(panels->GetProvinceConstructionWindow()) : nullptr;
    if (province == nullptr || building == nullptr || !VantoEngine::IsAlive(window))
        return false;
    // A running construction is tested before the standing building, so it can be opened whatever
    // HasBuilding answers.
    if (running != nullptr)
        window->ShowExisting(running);
    else if (!province->HasBuilding(building->key))
        window->ShowNew(province, building);
    else
        return false;
    return true;
}

void AddCostLine(TooltipPanel& panel, scriptrt::String* key, int32_t have, int32_t cost)
{
    // Past this line the cost is at least 1, which gives the clamp below a valid range. Its lower
    // bound does the work: -4 against a cost of 2 reads 0 / 2.
    if (cost <= 0 || have >= cost)
        return;
    panel.AddLine(ScreenText::Fill(Keys::kActionConditionFormat, ScreenText::Chars(TextTable::LookUp(key)),
                                   ScreenText::Chars(ScreenText::Number(std::clamp(have, 0, cost))),
                                   ScreenText::Chars(ScreenText::Number(cost))),
                  nullptr, true);
}
} // namespace Game::BuildingButtons
